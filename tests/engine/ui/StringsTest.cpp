/*
 * Tests the UI's text lookup from the bottom up: first the table parser on literal input, then
 * number writing, placeholder filling and locale matching as plain functions, and last language
 * switching against table files written to a temporary folder. The current language and the
 * resource roots are static state that outlives a test, so each disk test sets the language it
 * needs before it reads a text.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/resources/Resources.hpp"
#include "engine/ui/Strings.hpp"
#include "engine/ui/Text.hpp"

using namespace engine;
namespace fs = std::filesystem;

TEST(StringTable, ReadsKeysTextsCommentsAndLineBreaks) {
    std::vector<std::string> errors;
    // In the file's own characters, \\n is a backslash and an n, which the parser turns into a
    // line break, and the four backslashes are two, which it turns into one. The byte order mark,
    // the carriage return and the blanks around key and text must all vanish.
    auto t = StringTable::Parse("\xEF\xBB\xBF# a comment\n\nhome.play = PLAY\r\n  win.score =  {score_m}\\nBest {best_m}  \n"
                                "path = a\\\\b\nempty =\n",
                                &errors);
    EXPECT_TRUE(errors.empty());
    ASSERT_TRUE(t.Find("home.play"));
    EXPECT_EQ(*t.Find("home.play"), "PLAY");
    EXPECT_EQ(*t.Find("win.score"), "{score_m}\nBest {best_m}");
    EXPECT_EQ(*t.Find("path"), "a\\b");
    EXPECT_EQ(*t.Find("empty"), "");
    // A key that is absent gives null, while a key with nothing after its equals sign is found and
    // gives an empty text.
    EXPECT_EQ(t.Find("nothing"), nullptr);
    EXPECT_EQ(t.entries()[0].line, 3);
}

TEST(StringTable, NamesTheLinesItCannotReadAndKeepsTheOthers) {
    std::vector<std::string> errors;
    auto t = StringTable::Parse("a = 1\nno equals sign\n = no key\nbad key = x\na = again\nb = 2\n", &errors);
    // A bad line costs only itself: b, after four errors, is still read. A key may not contain a
    // space, and of a key given twice the first text stays.
    EXPECT_EQ(errors, (std::vector<std::string>{"line 2: expected 'key = text'", "line 3: expected 'key = text'",
                                                "line 4: expected 'key = text'", "line 5: 'a' given twice"}));
    EXPECT_EQ(*t.Find("a"), "1");
    EXPECT_EQ(*t.Find("b"), "2");
}

TEST(Strings, WritesNumbersAsEachLanguageDoes) {
    struct Case {
        const char* lang;
        int64_t n;
        const char* written;
    } cases[] = {
        {"en", 0, "0"},         {"en", 999, "999"},         {"en", 1234, "1,234"},       {"en", 1234567, "1,234,567"},
        {"zh", 99990, "99,990"}, {"de", 1234, "1.234"},     {"pt-BR", 99990, "99.990"},  {"es", 1234, "1234"},
        {"es", 12345, "12.345"}, {"fr", 12345, "12\u00A0345"}, {"ru", 1234, "1\u00A0234"}, {"en", -1234, "-1,234"},
    };
    // Spanish leaves four digits ungrouped (1234) but groups five (12.345). French and Russian
    // group with a no-break space, and the minus sign stays outside the grouping.
    for (const Case& c : cases) EXPECT_EQ(Strings::Number(c.n, c.lang), c.written) << c.lang << " " << c.n;
}

TEST(Strings, FillsNamedPlaceholdersAndLeavesUnknownOnes) {
    // Values are matched by name, so their order in the list need not be that of the pattern.
    EXPECT_EQ(Strings::FillPattern("{score_m}\nBest {best_m}", {{"best_m", "20 m"}, {"score_m", "10 m"}}), "10 m\nBest 20 m");
    EXPECT_EQ(Strings::FillPattern("{n}秒后返回", {{"n", "3"}}), "3秒后返回");
    EXPECT_EQ(Strings::FillPattern("Level {level} {other}", {{"level", "2"}}), "Level 2 {other}");
    EXPECT_EQ(Strings::FillPattern("an { open brace", {}), "an { open brace");
    // Names come in order of appearance, with repeats kept.
    EXPECT_EQ(Strings::Placeholders("{a} of {b}, {a}"), (std::vector<std::string>{"a", "b", "a"}));
}

TEST(Strings, MapsLocaleNamesToTheLanguagesItSpeaks) {
    struct Case {
        const char* locale;
        const char* lang;  // "" : none of ours
    } cases[] = {
        {"de_DE.UTF-8", "de"}, {"de", "de"},       {"pt_BR.UTF-8", "pt-BR"}, {"pt_PT", "pt-BR"}, {"pt-BR", "pt-BR"},
        {"zh_CN.UTF-8", "zh"}, {"zh-Hans-CN", "zh"}, {"ja_JP.eucJP", "ja"},  {"ko-KR", "ko"},   {"fr_CA@euro", "fr"},
        {"RU_ru", "ru"},       {"en_GB", "en"},    {"C", ""},               {"POSIX", ""},      {"it_IT", ""},
        {"", ""},
    };
    // An unmatched locale gives an empty optional, which compares here as "". Encoding and
    // modifier are ignored, case does not matter, and pt_PT falls to the one Portuguese there is.
    for (const Case& c : cases) EXPECT_EQ(Strings::FromLocale(c.locale).value_or(""), c.lang) << c.locale;
    // The first entry with a table language wins: it-IT has none, so de-AT gives de before en is
    // reached.
    EXPECT_EQ(Strings::FromLocaleList("it-IT, de-AT,en").value_or(""), "de");
    EXPECT_EQ(Strings::FromLocaleList("it,nl").value_or(""), "");
}

TEST(Strings, TheFirstLocaleVariableSetDecides) {
    struct Case {
        const char *all, *messages, *lang, *chosen;
    } cases[] = {
        {"ja_JP.UTF-8", "de_DE", "fr_FR", "ja"}, {"", "de_DE", "fr_FR", "de"}, {"", "", "fr_FR", "fr"},
        {"", "", "", "en"}, {"C", "de_DE", "fr_FR", "en"}, {"it_IT", "", "ko_KR", "en"},
    };
    // An empty variable counts as unset and passes the choice on. One that is set decides even
    // when its language is not spoken: C with de_DE behind it gives en, not de.
    for (const Case& c : cases) {
        setenv("LC_ALL", c.all, 1);
        setenv("LC_MESSAGES", c.messages, 1);
        setenv("LANG", c.lang, 1);
        EXPECT_EQ(Strings::FromEnvironment(), c.chosen) << c.all << "|" << c.messages << "|" << c.lang;
    }
}

class StringsOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        dir = fs::path(::testing::TempDir()) / ("rh-strings-" + std::to_string(getpid()));
        fs::create_directories(dir / "Strings");
        // Each stream is a temporary, closed at the end of its statement, so the tables are
        // complete before the roots point at them. The German table lacks only.english, which
        // makes the fallback visible.
        std::ofstream(dir / "Strings/en.txt") << "home.play = PLAY\nlevel.caption = Level {level}\nonly.english = Hi\n"
                                                 "unit.metres = {m} m\n";
        std::ofstream(dir / "Strings/de.txt") << "home.play = SPIELEN\nlevel.caption = Level {level}\n";
        std::ofstream(dir / "Strings/ru.txt") << "home.play = ИГРАТЬ\nunit.metres = {m} м\n";
        Resources::SetRoots({dir});
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(StringsOnDisk, ALanguageReadsItsTableThenEnglishThenTheKey) {
    int changes = 0;
    // The listener holds a reference to a local variable, so it has to be removed before the test
    // returns.
    auto id = Strings::onLanguageChange().AddListener([&] { ++changes; });
    ASSERT_TRUE(Strings::SetLanguage("de"));
    EXPECT_EQ(Strings::language(), "de");
    EXPECT_EQ(Strings::Get("home.play"), "SPIELEN");
    EXPECT_EQ(Strings::Get("only.english"), "Hi");
    EXPECT_EQ(Strings::Get("no.such.key"), "no.such.key");
    // A numeric argument is written by the current language's rules, so the same pattern and value
    // read differently after the switch below.
    EXPECT_EQ(Strings::Format("level.caption", {{"level", 12345}}), "Level 12.345");
    ASSERT_TRUE(Strings::SetLanguage("en"));
    EXPECT_EQ(Strings::Format("level.caption", {{"level", 12345}}), "Level 12,345");
    EXPECT_EQ(changes, 2);
    Strings::onLanguageChange().RemoveListener(id);
}

TEST_F(StringsOnDisk, AMissingTableIsSaidAndTheTextsReadInEnglish) {
    // The return value reports the missing table, yet the language does change; only the texts
    // come from English.
    EXPECT_FALSE(Strings::SetLanguage("ja"));
    EXPECT_EQ(Strings::language(), "ja");
    EXPECT_EQ(Strings::Get("home.play"), "PLAY");
}

// A label's key: a plain text follows the language; a pattern reads with zeros until its code
// fills it, and what the code wrote is its code's to change; a family is left to its code.
TEST_F(StringsOnDisk, LabelsFollowTheLanguageAndLeaveWhatTheirCodeWrote) {
    Strings::SetLanguage("en");
    Text play, counter, filled, family;
    play.key = "home.play";
    counter.key = filled.key = "unit.metres";
    family.key = "app.*";
    family.text = "Jump";
    for (Text* t : {&play, &counter, &filled, &family}) t->Translate();
    EXPECT_EQ(play.text, "PLAY");
    // The pattern "{m} m" reads with 0 in the place of its placeholder.
    EXPECT_EQ(counter.text, "0 m");
    filled.text = "120 m";  // its code counted

    Strings::SetLanguage("ru");
    for (Text* t : {&play, &counter, &filled, &family}) t->Translate();
    EXPECT_EQ(play.text, "ИГРАТЬ");
    EXPECT_EQ(counter.text, "0 м");
    // The counter still held what Translate had written and was rewritten; this text differs from
    // that, so it stays.
    EXPECT_EQ(filled.text, "120 m");
    EXPECT_EQ(family.text, "Jump");
}
