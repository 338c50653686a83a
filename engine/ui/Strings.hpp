// Strings: the texts a player reads, one table per language ("Strings/de.txt" under the
// resources: `key = text` lines, `#` comments, `\n` for a line break). A text built in code takes
// its pattern from the table, with named placeholders ("Level {level}") filled by numbers written
// as the language writes them. A key the current table lacks reads from the English table, and a
// key no table has reads as itself, so a forgotten text shows but never crashes.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/event/Event.hpp"

namespace engine {

class StringTable {
public:
    struct Entry {
        std::string key, text;
        int line = 0;
    };
    // Parses `key = text` lines; a line that is none of text, comment or blank is an error
    // ("line 3: expected 'key = text'") and the table keeps the lines around it.
    static StringTable Parse(std::string_view source, std::vector<std::string>* errors = nullptr);

    const std::string* Find(std::string_view key) const;
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
    std::map<std::string, size_t, std::less<>> index_;
};

struct Language {
    const char* code;  // as --lang takes it and the store keeps it
    const char* name;  // as its speakers write it (the settings row)
};

class Strings {
public:
    // Every language the game speaks, English first.
    static const std::vector<Language>& Languages();
    static bool IsKnown(std::string_view code);
    // "en, zh, ja, ..." for a usage error.
    static std::string LanguageList();
    // Our language for a locale name ("de_DE.UTF-8", "pt_BR", "zh-Hans-CN", "ja"), if we speak it.
    static std::optional<std::string> FromLocale(std::string_view locale);
    // The first of the locale variables (LC_ALL, LC_MESSAGES, LANG) that is set decides, as it
    // does for every program; a language we do not speak, "C" or none gives English.
    static std::string FromEnvironment();
    // The first language we speak of a list in the player's order ("de-AT,fr,en"), if any.
    static std::optional<std::string> FromLocaleList(std::string_view list);

    // Loads the language's table (and English, the fallback) from the resources; false, with a
    // logged reason, when a table is missing (the texts then read from what was found).
    static bool SetLanguage(const std::string& code);
    static const std::string& language();
    // Counts language changes: a text laid out for another count is stale.
    static uint64_t generation();

    // Raised after the language changed: texts built in code are built again.
    static Event<>& onLanguageChange();
    // The text of a key in the current language (or English), null when no table has it.
    static const std::string* Find(std::string_view key);
    // The text of a key in the current language.
    static const std::string& Get(std::string_view key);
    // The pattern of a key with each "{name}" replaced by its number.
    static std::string Format(std::string_view key, std::initializer_list<std::pair<std::string_view, int64_t>> numbers);
    // The pattern of a key with each "{name}" replaced by its text (a name with no value stays).
    using Values = std::initializer_list<std::pair<std::string_view, std::string>>;
    static std::string Fill(std::string_view key, Values values);
    static std::string FillPattern(std::string_view pattern, const std::vector<std::pair<std::string, std::string>>& values);
    // A number as the language writes it (thousands grouped: 12,345 / 12.345 / 12 345).
    static std::string Number(int64_t value, std::string_view language);
    // The placeholder names of a pattern, in order ("{a} of {b}" -> a, b).
    static std::vector<std::string> Placeholders(std::string_view pattern);
    // The table of a language as the resources hold it (the linter reads every one).
    static std::optional<StringTable> LoadTable(const std::string& code, std::vector<std::string>* errors = nullptr);
};

}  // namespace engine
