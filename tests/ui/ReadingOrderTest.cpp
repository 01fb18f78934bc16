// A caption-and-value row follows the reading direction of the language, also when it changes.
#include <gtest/gtest.h>

#include "platform/scene/Node.h"
#include "support/HeadlessHarness.h"
#include "ui/LanguageManager.h"
#include "ui/ReadingOrder.h"

// Builds a row with a caption at x -20 and a value at x 35, then switches the language from
// English to Persian and back, reading the positions after each switch. Mirroring negates x and
// leaves y alone, so the value goes from (35, -2) to (-35, -2). The switch back must give the
// starting positions again.
TEST(ReadingOrder, PersianMirrorsTheRowAndEnglishRestoresIt) {
    dc::test::HeadlessHarness h;
    auto& languages = h.root().createChild("Languages").addComponent<LanguageManager>();
    h.advanceFrames(1);
    languages.SetCurrentLanguage(Languages::English);
    eng::Node& row = h.root().createChild("Level");
    row.createChild("Caption").setLocalPosition({-20, 0, 0});
    row.createChild("Value").setLocalPosition({35, -2, 0});
    row.addComponent<ReadingOrder>();
    h.advanceFrames(1);
    EXPECT_FLOAT_EQ(row.find("Caption")->localPosition().x, -20);
    EXPECT_FLOAT_EQ(row.find("Value")->localPosition().x, 35);

    // No frame runs between the switch and the checks, so the row has to move inside the
    // SetCurrentLanguage call.
    languages.SetCurrentLanguage(Languages::Persian);
    EXPECT_FLOAT_EQ(row.find("Caption")->localPosition().x, 20);  // the caption reads first, on the right
    EXPECT_FLOAT_EQ(row.find("Value")->localPosition().x, -35);
    EXPECT_FLOAT_EQ(row.find("Value")->localPosition().y, -2);

    languages.SetCurrentLanguage(Languages::English);
    EXPECT_FLOAT_EQ(row.find("Caption")->localPosition().x, -20);
    EXPECT_FLOAT_EQ(row.find("Value")->localPosition().x, 35);
}
