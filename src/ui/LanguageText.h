// One localized text: what a label shows in one language, and with which font and size.
#pragma once

#include <string>

#include "ui/Languages.h"

struct LanguageText {
    Languages language = Languages::English;
    std::string text;  // logical order, as written; Persian is shaped only on its way to a label
    int fontSize = 0;  // points at the 1280 x 720 logical resolution
    std::string font;  // the label's font chain, e.g. "Regular" or "Bold"
};
