// The single manager of the game's texts: looks up each key's text, font and size in the current language,
// shapes Persian for display, and announces a change of language to the labels on screen.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/SingleInstance.h"
#include "ui/LanguageTextPackage.h"

class LanguageManager : public eng::Component, public eng::SingleInstance<LanguageManager> {
public:
    // The language until the manager starts: then the stored choice replaces it, or, before the player has
    // chosen, the device's (raising onLanguageChange when it differs).
    Languages currentLanguage = Languages::Persian;
    // Filled from the text tables of the asset folder when the manager wakes; scenes and tests may replace
    // it.
    std::vector<LanguageTextPackage> languageTextPackages;
    // Where the player's choice is kept; empty keeps nothing.
    std::string settingPath;
    // Raised by SetCurrentLanguage when the language changes; SetLanguageText labels refresh on it.
    eng::Event<> onLanguageChange;

    // The manager of the running game, created on a node of its own when there is none yet.
    static LanguageManager& Get();

    Languages GetCurrentLanguage() const { return currentLanguage; }

    // Switches the language, keeps the choice for later runs and, when it differs from the current one,
    // raises onLanguageChange so that texts on screen follow.
    void SetCurrentLanguage(Languages language);

    // The key's entry in the current language: its text as written (logical order, never shaped), font and
    // size. Throws std::out_of_range when the data has no text for the key in that language.
    const LanguageText& GetLanguageText(TextType textType) const;
    // The same for a key given by name; std::out_of_range also when the name is no key's.
    const LanguageText& GetLanguageText(std::string_view keyName) const {
        return GetLanguageText(KeyNamed(keyName));
    }

    // The key's text ready for a label: Persian lines shaped, others as written.
    std::string GetLanguageTextText(TextType textType) const;

    // The same for a key named by a database row's title ("FromDB_Castle_Type1"); std::out_of_range when
    // the title is not the exact name of a key.
    std::string GetLanguageTextText(std::string_view keyName) const;

    // The army purchase question for an army row (anything with a `title` naming its key), for the title of
    // the confirm dialog. It comes back in logical order, because the dialog's title setter shapes the whole
    // title; shaping the army name here as well would turn it around a second time.
    //   English: "<Do you want>\n<to buy>\n<army>?"   Persian: "<Do you want>\n<army>\n<to buy>"
    template <class ArmyRow>
    std::string GetLanguageTextArmy(const ArmyRow& army) const {
        return GetLanguageTextArmyTitle(army.title);
    }
    std::string GetLanguageTextArmyTitle(std::string_view armyTitle) const;

    void awake() override;
    void start() override;
    void onDestroy() override;

    // Persian when the device's most preferred language is Persian ("fa"), English otherwise.
    static Languages LanguageOfDevice();

private:
    static TextType KeyNamed(std::string_view keyName);
};
