/*
 * Compares each language's string table with the English one, and looks up the characters of every
 * text in a font. Both checks walk the engine's language list and load the tables themselves, so
 * neither needs the other to have run. The table check needs English as its measure and gives up
 * early without it; the glyph check passes over a table that does not load, which the table check
 * reports as missing. An empty result means no problem was found.
 */
#include "tools/lint/StringChecks.hpp"

#include <algorithm>
#include <fmt/format.h>
#include <set>

#include "engine/ui/Font.hpp"
#include "engine/ui/Strings.hpp"
#include "engine/ui/Text.hpp"

namespace Orvane {

namespace {

// A multiset lets a translation reorder its placeholders, yet still tells a name listed twice from
// one listed once.
std::multiset<std::string> PlaceholderSet(const std::string& text) {
    auto names = engine::Strings::Placeholders(text);
    return {names.begin(), names.end()};
}

// Names a and b become "{a}, {b}", in sorted order.
std::string Joined(const std::multiset<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "{" : ", {") + n + "}";
    return out.empty() ? "none" : out;
}

}  // namespace

std::vector<std::string> CheckStringTables() {
    std::vector<std::string> problems;
    auto english = engine::Strings::LoadTable("en");
    if (!english) return {"Strings/en.txt: missing (every language follows the English table)"};
    for (const engine::Language& lang : engine::Strings::Languages()) {
        std::string file = fmt::format("Strings/{}.txt", lang.code);
        std::vector<std::string> errors;
        auto table = engine::Strings::LoadTable(lang.code, &errors);
        if (!table) {
            problems.push_back(file + ": missing");
            continue;
        }
        for (const std::string& e : errors) problems.push_back(file + ": " + e);
        for (const auto& e : english->entries()) {
            const std::string* text = table->Find(e.key);
            if (!text) {
                problems.push_back(fmt::format("{}: no '{}' (English: \"{}\")", file, e.key, e.text));
                continue;
            }
            auto want = PlaceholderSet(e.text), have = PlaceholderSet(*text);
            if (want != have)
                problems.push_back(fmt::format("{}: '{}' has placeholders {} where English has {}", file, e.key,
                                               Joined(have), Joined(want)));
            // A text may be empty only where the English one is empty too.
            if (text->empty() && !e.text.empty()) problems.push_back(fmt::format("{}: '{}' is empty", file, e.key));
        }
        // The loop above walks English keys only, so keys that exist just in this table need a
        // pass of their own.
        for (const auto& e : table->entries())
            if (!english->Find(e.key))
                problems.push_back(fmt::format("{}: line {}: '{}' is no key of the English table", file, e.line, e.key));
    }
    return problems;
}

std::vector<std::string> CheckStringGlyphs(const engine::Font& font) {
    std::vector<std::string> problems;
    auto check = [&](const std::string& where, const std::string& text) {
        std::u32string cps = engine::DecodeUtf8(text);
        // The set names a character once however often the text repeats it, in code point order; é
        // is listed as U+00E9.
        std::set<char32_t> missing;
        for (char32_t c : cps)
            if (c != '\n' && !font.HasGlyph(c)) missing.insert(c);
        if (missing.empty()) return;
        std::string list;
        for (char32_t c : missing) list += fmt::format("{}U+{:04X}", list.empty() ? "" : ", ", uint32_t(c));
        problems.push_back(fmt::format("{}: the font has no glyph for {} in \"{}\" (rebuild it: resources/Fonts/make_font.py)",
                                       where, list, text));
    };
    for (const engine::Language& lang : engine::Strings::Languages()) {
        check("language names", lang.name);
        // Formatted numbers stand in no table; seven digits leave room for two thousands
        // separators where a language writes them.
        check(fmt::format("numbers in {}", lang.code), engine::Strings::Number(1234567, lang.code));
        auto table = engine::Strings::LoadTable(lang.code);
        if (!table) continue;
        for (const auto& e : table->entries()) check(fmt::format("Strings/{}.txt: line {}", lang.code, e.line), e.text);
    }
    return problems;
}

}  // namespace Orvane
