// Account server requests as frame-driven routines, and the account's number and token.
#include "online/RegistrationManager.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "data/ORMLayer.h"
#include "platform/core/DurableFile.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/SecureRandom.h"
#include "platform/net/HttpClient.h"
#include "platform/net/UrlEncoding.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "ui/DialogManager.h"

namespace {

constexpr size_t kTokenBytes = 32;           // 256 bits, sent as 64 hexadecimal characters
constexpr size_t kAccountNumberDigits = 15;  // after the leading "0"

bool validToken(const std::string& token) {
    return token.size() == 2 * kTokenBytes &&
           token.find_first_not_of("0123456789abcdef") == std::string::npos;
}

std::string readTokenFile(const std::string& path) {
    const std::string content = eng::Files::read(path, /*logMissing=*/false).value_or("");
    const std::string token = content.substr(0, content.find('\n'));
    return validToken(token) ? token : std::string();
}

// Readable by the user alone, and on the disk before the game goes on: the token is the only key to
// the account, and a file lost or left empty by a power cut would lose the account with it.
bool writeTokenFile(const std::string& path, const std::string& token) {
    return eng::DurableFile::replace(path, token + "\n", 0600);
}

}  // namespace

std::string RegistrationManager::NewRequestId() {
    try {
        return eng::SecureRandom::hex(16);
    } catch (const std::exception&) {
        return {};  // no random source: an update without an id is applied as before
    }
}

RegistrationManager& RegistrationManager::Get() {
    if (!instance) {
        eng::Engine::current()
            .scenes()
            .persistentRoot()
            .createChild("RegistrationManager")
            .addComponent<RegistrationManager>();
    }
    return *instance;
}

void RegistrationManager::awake() {
    claimInstance(this);
    if (!chosenBaseUrl_.empty())
        baseUrl = chosenBaseUrl_;
}

std::string RegistrationManager::ApiRootFor(const std::string& address) {
    static const std::string kApiPath = "/Palendra/api/v2/";
    const bool web = address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0;
    const size_t hostStart = address.find("://") + 3;
    if (!web || address.size() <= hostStart || address.find_first_of(" \t\r\n?#@") != std::string::npos)
        return "";
    std::string root = address;
    while (root.size() > hostStart && root.back() == '/')
        root.pop_back();
    const std::string path = kApiPath.substr(0, kApiPath.size() - 1);
    if (root.size() >= path.size() && root.compare(root.size() - path.size(), path.size(), path) == 0)
        root.resize(root.size() - path.size());
    // Only a host and port may remain: the API path is the game's own.
    if (root.find('/', hostStart) != std::string::npos || root.size() == hostStart)
        return "";
    return root + kApiPath;
}

bool RegistrationManager::UseServer(const std::string& address) {
    std::string root = ApiRootFor(address);
    if (root.empty())
        return false;
    chosenBaseUrl_ = root;
    if (instance)
        instance->baseUrl = root;
    return true;
}

void RegistrationManager::onDestroy() {
    releaseInstance(this);
}

std::string RegistrationManager::ReadErrorCode(const std::string& body) {
    auto json = nlohmann::json::parse(body, nullptr, false);
    if (!json.is_object())
        return "";
    auto it = json.find("error_code");
    if (it == json.end() || it->is_null())
        return "";
    if (it->is_string())
        return it->get<std::string>();
    return it->dump();  // a number (or another value) as its JSON text: 3000 -> "3000"
}

// The account needs a number and a token that belong together: when either is missing, both are made
// anew (number first, so that a crash in between leaves no number paired with a lost token).
void RegistrationManager::ensureAccount() {
    if (accountChecked_ || !ORMLayer::instance)
        return;
    accountChecked_ = true;
    const std::string path = eng::Paths::data(kTokenFile);
    std::string token = readTokenFile(path);
    auto profile = ORMLayer::instance->GetProfile(true);
    std::string number = profile ? profile->mobileNumber : std::string();
    if (token.empty() || number.empty() || number == "0") {
        number = "0" + eng::SecureRandom::digits(kAccountNumberDigits);
        ORMLayer::instance->UpdateMobileNumber(number);
        token = eng::SecureRandom::hex(kTokenBytes);
        if (!writeTokenFile(path, token)) {
            eng::Log::warning("RegistrationManager: the account token could not be saved in the data folder");
        }
        eng::Log::info("RegistrationManager: created a new account number");
    }
    if (Token.empty())
        Token = token;
}

std::string RegistrationManager::GrabMobileNumber() {
    ensureAccount();
    if (!ORMLayer::instance)
        return "0";
    auto profile = ORMLayer::instance->GetProfile(true);
    std::string number = profile ? profile->mobileNumber : std::string();
    if (!number.empty() && number[0] == '0')
        return number;
    return "0" + number;
}

eng::Routine RegistrationManager::CallGetUserProfile(std::vector<RequestFieldAndValue> requests,
                                                     SuccessDelegate extraSuccessMethod,
                                                     FailDelegate extraFailMethod) {
    (void)requests;
    std::string url = baseUrl + "getUserProfile?phoneNumber=" + eng::UrlEncoding::encode(GrabMobileNumber()) +
                      "&weekly=true";
    co_await RequestToSeverWithTimeout(url, "", {}, extraSuccessMethod, extraFailMethod, RequestMethod::GET);
}

void RegistrationManager::GetUserNameFromServer(SuccessDelegate extraSuccessMethod,
                                                FailDelegate extraFailMethod) {
    startRoutine(CallGetUserProfile({}, std::move(extraSuccessMethod), std::move(extraFailMethod)));
}

eng::Routine RegistrationManager::CallUpdateUserProfile(std::vector<RequestFieldAndValue> requests,
                                                        SuccessDelegate extraSuccessDelegate,
                                                        FailDelegate extraFailDelegate,
                                                        bool alsoShowProggressDialog) {
    requests.push_back({"phoneNumber", GrabMobileNumber()});
    // The server applies an update once per id: a repeat of this one (the same fields with this id)
    // is answered as done and changes nothing. A caller that repeats an update passes its own id.
    const bool hasId = std::any_of(requests.begin(), requests.end(),
                                   [](const RequestFieldAndValue& r) { return r.field == kRequestIdField; });
    if (std::string id = hasId ? std::string() : NewRequestId(); !id.empty())
        requests.push_back({kRequestIdField, std::move(id)});
    if (alsoShowProggressDialog)
        ShowLoadingDialog();
    co_await RequestToSeverWithTimeout(baseUrl + "updateUserProfile/", GetToken(), std::move(requests),
                                       extraSuccessDelegate, extraFailDelegate, RequestMethod::POST);
}

eng::Routine RegistrationManager::CallGetUserProfilesForXPLeaderBoard(
    std::vector<RequestFieldAndValue> requests, SuccessDelegate extraSuccessDelegate,
    FailDelegate extraFailDelegate) {
    (void)requests;
    ShowLoadingDialog();
    co_await RequestToSeverWithTimeout(
        baseUrl + "getUserProfiles?start=0&limit=30&order=total_score&weekly=true", "", {},
        extraSuccessDelegate, extraFailDelegate, RequestMethod::GET);
}

eng::Routine RegistrationManager::RequestToSeverWithTimeout(std::string url, std::string tokenValue,
                                                            std::vector<RequestFieldAndValue> requests,
                                                            SuccessDelegate successMethod,
                                                            FailDelegate failMethod,
                                                            RequestMethod requestMethod) {
    eng::HttpRequest request;
    request.url = url;
    request.headers = {{"User-Agent", kUserAgent}};
    request.maxResponseBytes = maxAnswerBytes;
    if (requestMethod == RequestMethod::POST) {
        std::vector<std::pair<std::string, std::string>> form = {{"User-Agent", kUserAgent},
                                                                 {"token", tokenValue}};
        for (auto& r : requests)
            form.emplace_back(std::move(r.field), std::move(r.value));
        request.method = eng::HttpMethod::Post;
        request.body = eng::UrlEncoding::form(form);
        // The form carries the account's token: it goes to this address or nowhere.
        request.maxRedirects = 0;
    }

    // Owned by this routine frame: if the owner is destroyed mid-request, the transfer is aborted with it.
    eng::HttpTransfer transfer(eng::HttpClient::shared(), request);
    double timer = 0;
    bool failed = false;
    auto& clock = engine().clock();
    while (!transfer.finished()) {
        if (timer > timeOut) {
            failed = true;
            break;
        }
        // Real frame time, so that a paused game (time scale 0) cannot hold a request open forever;
        // no frames run while the application is suspended, so the time-out does not advance then.
        timer += clock.unscaledDeltaTime();
        co_await eng::NextFrame{};
        transfer.update(clock.frameCount());
    }

    const eng::HttpResponse* response = failed ? nullptr : transfer.response();
    std::string body = response ? response->body : std::string();
    std::string errorCode = ReadErrorCode(body);
    bool success = response && response->transportOk() && !response->httpError() &&
                   (errorCode.empty() || errorCode == "0");
    if (success) {
        HideLoadingDialog();
        if (!successMethod.empty())
            successMethod(body);
        co_return;
    }
    if (failed) {
        eng::Log::warning("RegistrationManager: no answer within ", timeOut, " s");
    } else if (response && !response->transportOk()) {
        eng::Log::warning("RegistrationManager: request failed: ", response->error);
    } else if (response) {
        eng::Log::warning("RegistrationManager: server answered status ", response->status,
                          " with error code \"", errorCode, "\"");
    }
    transfer.reset();
    HideLoadingDialog();
    if (!failMethod.empty())
        failMethod(errorCode);
}

// The shared loading dialog of the scene's dialog system; the first request to finish hides it even if
// another is still running. Hiding a dialog that is not open does nothing.
void RegistrationManager::ShowLoadingDialog() {
    DialogManager::Instance().showDialog(DialogTypes::loading, true);
}

void RegistrationManager::HideLoadingDialog() {
    if (DialogManager::instance)
        DialogManager::instance->hideDialog(DialogTypes::loading);
}
