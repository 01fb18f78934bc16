// Look-ups of localized texts, the kept language choice, and the language change event.
#include "ui/LanguageManager.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/device/PreferredLocales.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "ui/LanguageSetting.h"
#include "ui/LanguageTextTable.h"
#include "ui/PersianShaper.h"

LanguageManager& LanguageManager::Get() {
    if (instance == nullptr) {
        eng::Engine::current()
            .scenes()
            .persistentRoot()
            .createChild("LanguageManager")
            .addComponent<LanguageManager>();
    }
    return *instance;
}

void LanguageManager::awake() {
    if (!claimInstance(this))
        return;
    settingPath = LanguageSetting::DefaultPath();
    try {
        languageTextPackages = LanguageTextTable::Load(eng::Paths::asset("lang"));
    } catch (const LanguageTableError& e) {
        // Every look-up will then name its missing key; the game itself keeps running.
        eng::Log::error("texts not loaded: ", e.what());
    }
}

void LanguageManager::start() {
    if (settingPath.empty())
        return;
    // Labels that started in the same frame already show the scene's language; they follow the change.
    // Until the player has chosen, the language is the device's: Persian for a Persian speaker.
    const auto stored = LanguageSetting::Load(settingPath);
    const Languages wanted = stored ? *stored : LanguageOfDevice();
    if (wanted != currentLanguage) {
        currentLanguage = wanted;
        onLanguageChange.raise();
    }
}

Languages LanguageManager::LanguageOfDevice() {
    const std::vector<std::string> preferred = eng::PreferredLocales::languages();
    return !preferred.empty() && preferred.front() == "fa" ? Languages::Persian : Languages::English;
}

void LanguageManager::onDestroy() {
    releaseInstance(this);
}

void LanguageManager::SetCurrentLanguage(Languages language) {
    const bool changed = language != currentLanguage;
    currentLanguage = language;
    if (!settingPath.empty())
        LanguageSetting::Save(settingPath, language);
    if (changed)
        onLanguageChange.raise();
}

const LanguageText& LanguageManager::GetLanguageText(TextType textType) const {
    auto package = std::find_if(languageTextPackages.begin(), languageTextPackages.end(),
                                [textType](const LanguageTextPackage& p) { return p.textType == textType; });
    if (package != languageTextPackages.end()) {
        auto text = std::find_if(package->languageTexts.begin(), package->languageTexts.end(),
                                 [this](const LanguageText& t) { return t.language == currentLanguage; });
        if (text != package->languageTexts.end())
            return *text;
    }
    throw std::out_of_range("no " + std::string(LanguageName(currentLanguage)) + " text for the key " +
                            std::string(TextTypeName(textType)) + ": add it to the text table");
}

std::string LanguageManager::GetLanguageTextText(TextType textType) const {
    // Shaping leaves a line without Persian letters as it is, so a Persian word in the English table (the
    // name of the language itself) is shaped as well.
    return PersianShaper::Shape(GetLanguageText(textType).text);
}

std::string LanguageManager::GetLanguageTextText(std::string_view keyName) const {
    return GetLanguageTextText(KeyNamed(keyName));
}

std::string LanguageManager::GetLanguageTextArmyTitle(std::string_view armyTitle) const {
    const std::string& doYouWant = GetLanguageText(TextType::FromCode_ArmyPageConfirmArmyType_DoYouWant).text;
    const std::string& toBuy = GetLanguageText(TextType::FromCode_ArmyPageConfirmArmyType_ToBuy).text;
    const std::string& army = GetLanguageText(KeyNamed(armyTitle)).text;
    if (currentLanguage == Languages::English)
        return doYouWant + "\n" + toBuy + "\n" + army + "?";
    return doYouWant + "\n" + army + "\n" + toBuy;
}

TextType LanguageManager::KeyNamed(std::string_view keyName) {
    if (auto key = ParseTextType(keyName))
        return *key;
    throw std::out_of_range("\"" + std::string(keyName) + "\" is not the name of a text key");
}
