// The shipped text tables cover every key in both languages, and bad tables are refused with a clear message.
#include "ui/LanguageTextTable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "support/HeadlessHarness.h"
#include "ui/PersianShaper.h"
#include "ui/Utf8.h"

namespace {

using testing::HasSubstr;
using testing::IsEmpty;

// A folder, not a file: Load looks in it for one table per language, such as Persian.json.
const std::string kShippedTables = std::string(DC_ASSET_DIR) + "/lang";

TEST(LanguageTextTable, ShippedTablesHaveATextForEveryKeyInEachLanguage) {
    const auto packages = LanguageTextTable::Load(kShippedTables);
    EXPECT_THAT(LanguageTextTable::MissingTexts(packages), IsEmpty());
    // Both languages of a key share one package. A package per key and language would give twice
    // this number, though no text would be missing.
    EXPECT_EQ(packages.size(), AllTextTypes().size());
}

TEST(LanguageTextTable, ShippedPersianTextsAreWrittenInPersianAndEnglishOnesAreNot) {
    for (const LanguageTextPackage& package : LanguageTextTable::Load(kShippedTables)) {
        for (const LanguageText& text : package.languageTexts) {
            // IsPersian judges whole code points, and a Persian letter takes more than one byte in
            // UTF-8, so the text is decoded first.
            const std::u32string decoded = Utf8::Decode(text.text);
            const bool persian = std::any_of(decoded.begin(), decoded.end(), PersianShaper::IsPersian);
            // the time placeholder is the same in both languages, and each language's name is written in
            // its own script in both
            if (package.textType == TextType::Dialog_LifeStore_LeftTime ||
                package.textType == TextType::Language_Persian ||
                package.textType == TextType::Language_English)
                continue;
            // Checks both directions at once: a Persian text needs at least one Persian letter,
            // and may hold other characters too, while an English text must have none.
            EXPECT_EQ(persian, text.language == Languages::Persian)
                << TextTypeName(package.textType) << " in " << LanguageName(text.language);
            // Persian writes keheh and Farsi yeh, not their Arabic look-alikes, so that the right forms
            // appear
            EXPECT_EQ(text.text.find("\u0643"), std::string::npos) << TextTypeName(package.textType);
            EXPECT_EQ(text.text.find("\u064A"), std::string::npos) << TextTypeName(package.textType);
        }
    }
}

TEST(LanguageTextTable, MissingTextIsListedByKeyAndLanguage) {
    std::vector<LanguageTextPackage> packages;
    // The language is read from the table's own "language" entry. The file name passed along
    // serves the error messages.
    LanguageTextTable::Parse(
        R"({"language": "English", "texts": {"Button_Okay": {"text": "OK", "font": "F", "size": 30}}})",
        "English.json", packages);
    // The list is drawn up against the game's full set of keys, not just those met in a table. So
    // Button_Okay lacks only its Persian text, while IntroWelcome, which the table never mentions,
    // is listed too.
    const auto missing = LanguageTextTable::MissingTexts(packages);
    EXPECT_THAT(missing, testing::Contains("Button_Okay in Persian"));
    EXPECT_THAT(missing, testing::Not(testing::Contains("Button_Okay in English")));
    EXPECT_THAT(missing, testing::Contains("IntroWelcome in English"));
}

TEST(LanguageTextTable, EntryKeepsTextFontAndSize) {
    std::vector<LanguageTextPackage> packages;
    LanguageTextTable::Parse(
        R"({"language": "Persian", "texts": {"Button_Okay": {"text": "باشه", "font": "Bold", "size": 32}}})",
        "Persian.json", packages);
    ASSERT_EQ(packages.size(), 1u);
    EXPECT_EQ(packages[0].textType, TextType::Button_Okay);
    ASSERT_EQ(packages[0].languageTexts.size(), 1u);
    const LanguageText& text = packages[0].languageTexts[0];
    EXPECT_EQ(text.language, Languages::Persian);
    EXPECT_EQ(text.text, "باشه");
    EXPECT_EQ(text.font, "Bold");
    EXPECT_EQ(text.fontSize, 32);
}

// One refused table: `name` becomes the end of the test's name, and `message` is a part that the
// error text must contain, not the whole of it.
struct BadTable {
    const char* name;
    const char* json;
    const char* message;
};

// Test names already say which case failed; print the name rather than the bytes.
void PrintTo(const BadTable& c, std::ostream* os) {
    *os << c.name;
}

// After the first row, which is no JSON at all, each table has a single fault and is otherwise
// well formed, so the message can only come from that fault. "Button_okay" fails by one small
// letter, and a size of "3" is refused rather than converted to a number.
const std::vector<BadTable> kBadTables = {
    {"NotJson", "{", "not valid JSON"},
    {"UnknownLanguage", R"({"language": "Klingon", "texts": {}})", "unknown language \"Klingon\""},
    {"NoTexts", R"({"language": "English"})", "\"texts\" must map keys"},
    {"UnknownKey",
     R"({"language": "English", "texts": {"Button_okay": {"text": "OK", "font": "F", "size": 3}}})",
     "t.json, Button_okay: not a text key of the game"},
    {"EmptyText",
     R"({"language": "English", "texts": {"Button_Okay": {"text": "", "font": "F", "size": 3}}})",
     "Button_Okay: \"text\" must be a non-empty string"},
    {"NoFont", R"({"language": "English", "texts": {"Button_Okay": {"text": "OK", "size": 3}}})",
     "\"font\" must name a font"},
    {"SizeZero",
     R"({"language": "English", "texts": {"Button_Okay": {"text": "OK", "font": "F", "size": 0}}})",
     "\"size\" must be a positive whole number"},
    {"SizeText",
     R"({"language": "English", "texts": {"Button_Okay": {"text": "OK", "font": "F", "size": "3"}}})",
     "\"size\" must be a positive whole number"},
};

// Adds nothing of its own, but TEST_P needs a fixture type that carries the parameter.
class LanguageTextTableBad : public testing::TestWithParam<BadTable> {};

TEST_P(LanguageTextTableBad, IsRefusedNamingTheFault) {
    std::vector<LanguageTextPackage> packages;
    try {
        LanguageTextTable::Parse(GetParam().json, "t.json", packages);
        FAIL() << "the table was accepted";
    } catch (const LanguageTableError& e) {
        EXPECT_THAT(e.what(), HasSubstr(GetParam().message));
    }
}

// The lambda gives readable names, ending in "/NotJson" for the first row. GoogleTest accepts only
// letters, digits and underscores there, and each name must be unique.
INSTANTIATE_TEST_SUITE_P(LanguageTextTable, LanguageTextTableBad, testing::ValuesIn(kBadTables),
                         [](const testing::TestParamInfo<BadTable>& info) { return info.param.name; });

TEST(LanguageTextTable, SecondTextOfAKeyInTheSameLanguageIsRefused) {
    std::vector<LanguageTextPackage> packages;
    const char* table =
        R"({"language": "English", "texts": {"Button_Okay": {"text": "OK", "font": "F", "size": 3}}})";
    // Outside the EXPECT_THROW, as this first text must be accepted. Both calls fill the same
    // vector, which is how the second one meets the earlier text; the differing file names do not
    // make it a separate entry.
    LanguageTextTable::Parse(table, "a.json", packages);
    EXPECT_THROW(LanguageTextTable::Parse(table, "b.json", packages), LanguageTableError);
}

TEST(LanguageTextTable, MissingFileIsRefusedNamingThePath) {
    try {
        LanguageTextTable::Load("/nonexistent/lang");
        FAIL() << "loaded from nowhere";
    } catch (const LanguageTableError& e) {
        // Both tables are absent here, so a Load that stopped at English.json first would fail
        // this check.
        EXPECT_THAT(e.what(), HasSubstr("/nonexistent/lang/Persian.json"));
    }
}

// The start-up check of the tables the game will look its texts up in: a copy of the shipped tables,
// then damaged the ways a disk or a careless edit damages them.
class LanguageTextTableFault : public testing::Test {
protected:
    dc::test::HeadlessHarness harness;
    // Built from the harness's data folder, so `harness` must stay declared above it: members are
    // initialised in the order of their declaration.
    std::filesystem::path folder = std::filesystem::path(harness.dataFolder()) / "lang";

    // The tests damage this copy, and the shipped tables stay as they are for the other tests.
    void SetUp() override { std::filesystem::copy(kShippedTables, folder); }

    void write(const char* file, const std::string& bytes) {
        // Replaces the whole file, or creates it if it is gone. The stream is a temporary that
        // closes at the end of the statement, so the bytes are written out before Fault reads
        // them.
        std::ofstream(folder / file, std::ios::binary | std::ios::trunc) << bytes;
    }
};

// The counterpart to the tests below: an undamaged copy has no fault, so what they find comes from
// the damage they do.
TEST_F(LanguageTextTableFault, TheShippedTablesHaveNone) {
    EXPECT_EQ(LanguageTextTable::Fault(folder.string()), std::nullopt);
}

TEST_F(LanguageTextTableFault, RandomBytesInATableAreNamedWithTheFile) {
    // With a fixed seed this generator yields the same numbers on each run and platform, so the
    // test cannot pass one day and fail the next.
    std::mt19937 random(24);
    std::string bytes(4096, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random());
    write("English.json", bytes);
    const std::optional<std::string> fault = LanguageTextTable::Fault(folder.string());
    // An ASSERT, because the next line dereferences the optional.
    ASSERT_TRUE(fault);
    EXPECT_THAT(*fault, HasSubstr("English.json: not valid JSON"));
}

TEST_F(LanguageTextTableFault, AKeyMissingFromOneTableIsNamedWithItsLanguage) {
    std::ifstream in(folder / "English.json");
    // The table is held in memory, so the two erasures add up. With one text gone the message is
    // exactly the one below; with two gone it names one and counts the other as "(and 1 more)".
    nlohmann::json table = nlohmann::json::parse(in);
    table["texts"].erase("FromDB_ArmyTitle_Type1");
    write("English.json", table.dump());
    EXPECT_EQ(LanguageTextTable::Fault(folder.string()), "no text for FromDB_ArmyTitle_Type1 in English");
    table["texts"].erase("Button_Okay");
    write("English.json", table.dump());
    EXPECT_THAT(LanguageTextTable::Fault(folder.string()).value_or(""), HasSubstr("(and 1 more)"));
}

TEST_F(LanguageTextTableFault, AMissingOrEmptyTableIsAFault) {
    std::filesystem::remove(folder / "Persian.json");
    EXPECT_THAT(LanguageTextTable::Fault(folder.string()).value_or(""), HasSubstr("Persian.json"));
    // Creates the file anew with no bytes in it. A table that exists but is empty is reported as
    // bad JSON, while the absent one above is reported by its name.
    write("Persian.json", "");
    EXPECT_THAT(LanguageTextTable::Fault(folder.string()).value_or(""), HasSubstr("not valid JSON"));
}

}  // namespace
