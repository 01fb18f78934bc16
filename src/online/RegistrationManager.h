// The only part of the game that talks to the account server: builds the three requests (read the
// player's profile, update it, read the weekly leaderboard), runs each as a routine that advances the
// HTTP transfer once per frame with a time-out counted in frame time, and hands the answer text or
// the error code to the caller's callbacks. Also owns the account's number and token (docs/online.md).
#pragma once

#include <string>
#include <vector>

#include "online/RequestDelegate.h"
#include "platform/core/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/SingleInstance.h"

enum class RequestMethod { POST = 0, GET = 1 };

struct RequestFieldAndValue {
    std::string field;
    std::string value;
};

class RegistrationManager : public eng::Component, public eng::SingleInstance<RegistrationManager> {
public:
    static constexpr const char* kUserAgent = "okhttp/3.10.0";
    static constexpr const char* kTokenFile = "account-token";
    // The optional form field that names an update, so that the server applies it once however often
    // it is sent.
    static constexpr const char* kRequestIdField = "requestId";

    // Settings. baseUrl's path ends in "/Palendra/api/v2/"; only http and https are accepted.
    std::string baseUrl = "http://127.0.0.1:8080/Palendra/api/v2/";
    double timeOut = 5.0;                 // seconds of frame time
    size_t maxAnswerBytes = 1024 * 1024;  // a longer answer fails

    // The live manager, created on the persistent root when there is none yet.
    static RegistrationManager& Get();

    // The account server every manager of this run talks to, from the player's setting (the program's
    // --server flag or DC_SERVER_URL): "http(s)://host[:port]" or that with the API path. False, and
    // nothing changed, for anything else.
    static bool UseServer(const std::string& address);
    // The API root for an address as UseServer takes it, or "" when it is no http(s) address.
    static std::string ApiRootFor(const std::string& address);

    void awake() override;
    void onDestroy() override;

    // Request 1: the player's profile. `requests` is not used by a GET. Returns a routine that the
    // caller starts on its own component.
    eng::Routine CallGetUserProfile(std::vector<RequestFieldAndValue> requests,
                                    SuccessDelegate extraSuccessMethod, FailDelegate extraFailMethod);
    // Starts request 1 on this manager.
    void GetUserNameFromServer(SuccessDelegate extraSuccessMethod, FailDelegate extraFailMethod);
    // Request 2: the caller's fields, then "phoneNumber", posted with the token.
    eng::Routine CallUpdateUserProfile(std::vector<RequestFieldAndValue> requests,
                                       SuccessDelegate extraSuccessDelegate, FailDelegate extraFailDelegate,
                                       bool alsoShowProggressDialog);
    // Request 3: this week's leaderboard, with the loading dialog.
    eng::Routine CallGetUserProfilesForXPLeaderBoard(std::vector<RequestFieldAndValue> requests,
                                                     SuccessDelegate extraSuccessDelegate,
                                                     FailDelegate extraFailDelegate);
    // One request: success when the transport is fine, the status is not an error and "error_code" is
    // absent, empty or "0"; otherwise failure with the answer's error code ("" for a time-out, a
    // transport error or an unreadable answer). Neither callback runs if the owner goes away first.
    eng::Routine RequestToSeverWithTimeout(std::string url, std::string tokenValue,
                                           std::vector<RequestFieldAndValue> requests,
                                           SuccessDelegate successMethod, FailDelegate failMethod,
                                           RequestMethod requestMethod);

    // The number that keys the account, from the stored profile, with a leading "0". A device without
    // one (empty or "0") gets a generated account number, stored in the profile (docs/online.md).
    std::string GrabMobileNumber();

    void SetToken(const std::string& tokenValue) { Token = tokenValue; }
    const std::string& GetToken() const { return Token; }

    // A fresh id for an update: 32 random hexadecimal characters ("" without a random source).
    static std::string NewRequestId();

    // The error code of an answer body: the top-level "error_code" as text, "" when absent or unreadable.
    static std::string ReadErrorCode(const std::string& body);

private:
    void ensureAccount();
    void ShowLoadingDialog();
    void HideLoadingDialog();

    std::string Token;
    bool accountChecked_ = false;
    static inline std::string chosenBaseUrl_;  // set by UseServer, applied to every new manager
};
