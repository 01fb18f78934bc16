// The texts of one key, normally one per language.
#pragma once

#include <vector>

#include "ui/LanguageText.h"
#include "ui/TextType.h"

struct LanguageTextPackage {
    TextType textType = TextType::IntroWelcome;
    std::vector<LanguageText> languageTexts;
};
