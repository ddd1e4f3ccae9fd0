#pragma once
// The lobby's account controller: the device login, the character choice and the hand-over to the
// game, and the account operations of the lobby scenes and the account overlays. Every call goes to
// connection.lobby; a transport failure on the road to the game shows the no-connection screen.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/application/Controller.h"

namespace lobby::controller {

class Account : public core::application::Controller {
public:
    static constexpr const char* IDENTIFIER_FILE = "identifier.txt";
    static constexpr const char* SHARD = "de";

    using Controller::Controller;
    using ErrorCodeHandler = std::function<void(const std::string& code)>;
    using AnswerHandler = std::function<void(const nlohmann::json& response)>;

    // "Account.loginDevice" with the device fields, then the character list and the choice.
    void login();
    // The device identifier: the contents of "identifier.txt" in the documents directory; an
    // absent, empty or unreadable file gets the platform's identifier written into it. Enterprise
    // builds keep no file.
    std::string getIdentifier() const;
    // The `DeviceFields` record of the account requests.
    nlohmann::json deviceFields() const;

    void createCharacter(const std::string& shard, const nlohmann::json& world, AnswerHandler errorCallback = {});
    void loginCharacter(const nlohmann::json& world, const nlohmann::json& characterId);
    void redirectToGame(const std::string& url, const std::string& session);
    // True while a "Character.create" or "Character.login" waits for its answer; further requests
    // are ignored meanwhile, so one choice starts the game once.
    bool isCharacterRequestPending() const { return characterRequestPending_; }

    void changeNameTutorial(const std::string& newName, std::function<void()> successCallback = {},
                            ErrorCodeHandler errorCallback = {});
    void linkEmail(const std::string& email, const std::string& password, std::function<void()> successCallback = {},
                   ErrorCodeHandler errorCallback = {});
    void linkDevice(const std::string& email, const std::string& password, std::function<void()> successCallback = {},
                    ErrorCodeHandler errorCallback = {});
    void linkBetaEmail(const std::string& email, std::function<void()> successCallback = {},
                       ErrorCodeHandler errorCallback = {});
    void createAccount(AnswerHandler errorCallback = {});
    void recoverPassword(const std::string& email);

    // Sets the game's character name; installed by the game application, which the lobby does not
    // link.
    static std::function<void(const std::string& name)>& gameCharacterNameSetter();

    // The first error code of an error answer ("" when it has none).
    static std::string firstErrorCode(const nlohmann::json& response);

private:
    void onCharacterList(const nlohmann::json& result);
    void hideGameOverlayAndRestart();

    bool characterRequestPending_ = false;
};

}  // namespace lobby::controller
