// The "error_code" values of the account server's answers. "0" is success; "3000" is the game's
// code for a refused user name; the others are the server's own.
#pragma once

namespace dcserver::errors {

inline constexpr const char* kNone = "0";
inline constexpr const char* kBadRequest = "1000";       // missing, repeated, unknown or malformed fields
inline constexpr const char* kWrongToken = "1001";       // missing token or not the number's token
inline constexpr const char* kNotFound = "1004";         // no such request
inline constexpr const char* kTooLarge = "1013";         // the request body or head is over the limit
inline constexpr const char* kTooFast = "1029";          // scores arrive faster than matches can end
inline constexpr const char* kTooManyAccounts = "1030";  // too many new accounts from one address
inline constexpr const char* kNameRefused = "3000";      // the user name is not acceptable
// Matches between friends.
inline constexpr const char* kNotYourTurn = "6001";
inline constexpr const char* kIllegalLine = "6002";
inline constexpr const char* kWrongMoveNumber = "6003";
inline constexpr const char* kNoSuchRoom = "6004";       // or it has ended, or expired
inline constexpr const char* kNotInRoom = "6005";        // not a player of the room, or it is full
inline constexpr const char* kTooManyRequests = "6006";  // rooms, joins or requests past their bound
inline constexpr const char* kStorageFailure = "5000";   // the database failed; nothing was changed
inline constexpr const char* kOutcomeUnknown = "5001";   // the connection to the database was lost while
                                                         // committing: stored or not, a retry with the
                                                         // same requestId tells

}  // namespace dcserver::errors
