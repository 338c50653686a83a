/*
 * Turns `key = text` sources into lookup tables and serves the texts of the chosen language from
 * one shared state. SetLanguage fills that state with the English table and the chosen one, then
 * tells the listeners; until it has run, a lookup tries to load English by itself. Find asks the
 * chosen table and then English, Get adds the key itself as the last resort, and Format and Fill
 * pass what Get returns through FillPattern. Texts are handed out as pointers or references into
 * the tables, so one taken before SetLanguage must not be used after it.
 */
#include "engine/ui/Strings.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/log/Log.hpp"
#include "engine/resources/Resources.hpp"

namespace engine {

namespace {

// The result is a view into the caller's buffer, which must outlive it. A carriage return is cut
// at the end only, so files with Windows line ends parse like others.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// "\n" is a line break, "\\" a backslash; any other escape stays as written.
std::string Unescape(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // Both characters of an escape are consumed together, so an escaped backslash followed by
        // n gives a backslash and an n, not a line break. A lone backslash at the end stays.
        if (s[i] == '\\' && i + 1 < s.size() && (s[i + 1] == 'n' || s[i + 1] == '\\')) {
            out += s[i + 1] == 'n' ? '\n' : '\\';
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

bool IsKeyChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-'; }

struct Current {
    std::string code = "en";
    StringTable table, english;
    uint64_t generation = 0;
    bool loaded = false;  // a language was set, or English found on first use
};

Current& current() {
    static Current c;
    // While loaded is false each call tries the resources again, so a lookup made too early does
    // not leave the tables empty for good. This path raises no event and leaves the generation at
    // 0.
    if (!c.loaded) {
        // Until a language is chosen the texts read in English, once the resources hold it.
        if (auto en = Resources::LoadText("Strings/en.txt")) {
            c.english = c.table = StringTable::Parse(*en);
            c.loaded = true;
        }
    }
    return c;
}

}  // namespace

StringTable StringTable::Parse(std::string_view source, std::vector<std::string>* errors) {
    StringTable t;
    int lineNo = 0;
    while (!source.empty()) {
        size_t nl = source.find('\n');
        std::string_view line = source.substr(0, nl);
        source.remove_prefix(nl == std::string_view::npos ? source.size() : nl + 1);
        ++lineNo;
        // A UTF-8 byte order mark would otherwise stick to the first line and hide its key or its
        // #.
        if (lineNo == 1 && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
        std::string_view trimmed = Trim(line);
        if (trimmed.empty() || trimmed.front() == '#') continue;
        // Only the first equals sign parts key from text: "a = b = c" gives the key a and the text
        // "b = c". With no sign, or nothing before it, the key is empty and the line is reported.
        size_t eq = trimmed.find('=');
        std::string_view key = eq == std::string_view::npos ? std::string_view{} : Trim(trimmed.substr(0, eq));
        if (key.empty() || !std::all_of(key.begin(), key.end(), IsKeyChar)) {
            if (errors) errors->push_back("line " + std::to_string(lineNo) + ": expected 'key = text'");
            continue;
        }
        // The first of two equal keys wins; the later one is reported and dropped.
        if (t.index_.count(key)) {
            if (errors) errors->push_back("line " + std::to_string(lineNo) + ": '" + std::string(key) + "' given twice");
            continue;
        }
        // The index holds positions, not pointers, since entries_ moves its elements as it grows.
        // It is filled before the push_back, while size() is still the new entry's position.
        t.index_.emplace(std::string(key), t.entries_.size());
        t.entries_.push_back({std::string(key), Unescape(Trim(trimmed.substr(eq + 1))), lineNo});
    }
    return t;
}

const std::string* StringTable::Find(std::string_view key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].text;
}

const std::vector<Language>& Strings::Languages() {
    // Each code is also the file name LoadTable builds and what Number compares to choose a
    // separator. A code with a territory needs its own case in FromLocale, which looks up the bare
    // language part.
    static const std::vector<Language> all = {
        {"en", "English"}, {"zh", "简体中文"}, {"ja", "日本語"},   {"ko", "한국어"},  {"es", "Español"},
        {"pt-BR", "Português (Brasil)"}, {"de", "Deutsch"}, {"fr", "Français"}, {"ru", "Русский"},
    };
    return all;
}

bool Strings::IsKnown(std::string_view code) {
    const auto& all = Languages();
    return std::any_of(all.begin(), all.end(), [&](const Language& l) { return code == l.code; });
}

std::string Strings::LanguageList() {
    std::string out;
    for (const Language& l : Languages()) out += (out.empty() ? "" : ", ") + std::string(l.code);
    return out;
}

std::optional<std::string> Strings::FromLocale(std::string_view locale) {
    // The language part: up to the territory, codeset or modifier ("pt_BR.UTF-8@euro" -> pt).
    size_t end = locale.find_first_of("_-.@");
    std::string lang(locale.substr(0, end));
    // Folding the case lets "DE_at" match de. "C" becomes c, which is no known code, so the result
    // is empty.
    std::transform(lang.begin(), lang.end(), lang.begin(), [](unsigned char c) { return std::tolower(c); });
    // Portuguese and Chinese have one table each: Brazilian and Simplified.
    if (lang == "pt") return "pt-BR";
    if (lang == "zh") return "zh";
    if (lang == "en" || !IsKnown(lang)) return lang == "en" ? std::optional<std::string>("en") : std::nullopt;
    return lang;
}

std::string Strings::FromEnvironment() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        // The first variable that is not empty ends the search even if its language is unknown:
        // LC_ALL=C with LANG=de_DE gives en, not de.
        if (value && *value) return FromLocale(value).value_or("en");
    }
    return "en";
}

std::optional<std::string> Strings::FromLocaleList(std::string_view list) {
    while (!list.empty()) {
        size_t comma = list.find(',');
        if (auto lang = FromLocale(Trim(list.substr(0, comma)))) return lang;
        list.remove_prefix(comma == std::string_view::npos ? list.size() : comma + 1);
    }
    return std::nullopt;
}

std::optional<StringTable> Strings::LoadTable(const std::string& code, std::vector<std::string>* errors) {
    auto source = Resources::LoadText("Strings/" + code + ".txt");
    if (!source) return std::nullopt;
    return StringTable::Parse(*source, errors);
}

// Returns false only when a table is missing; lines that fail to parse are logged and skipped. The
// language switches even then, and with its table empty each lookup falls through to English.
bool Strings::SetLanguage(const std::string& code) {
    Current& c = current();
    bool ok = true;
    auto load = [&](const std::string& lang) {
        std::vector<std::string> errors;
        auto table = LoadTable(lang, &errors);
        for (const std::string& e : errors) Log::Warning("strings 'Strings/{}.txt': {}", lang, e);
        if (!table) {
            Log::Error("strings: no table 'Strings/{}.txt' under the resources", lang);
            ok = false;
        }
        return table.value_or(StringTable{});
    };
    c.english = load("en");
    c.table = code == "en" ? c.english : load(code);
    c.code = code;
    c.loaded = true;
    ++c.generation;
    // Raised last, so that listeners calling Get or generation already see the new language.
    onLanguageChange().Invoke();
    return ok;
}

Event<>& Strings::onLanguageChange() {
    static Event<> e;
    return e;
}

const std::string* Strings::Find(std::string_view key) {
    Current& c = current();
    if (const std::string* s = c.table.Find(key)) return s;
    return c.english.Find(key);
}

const std::string& Strings::language() { return current().code; }
uint64_t Strings::generation() { return current().generation; }

const std::string& Strings::Get(std::string_view key) {
    if (const std::string* s = Find(key)) return *s;
    // Keys no table has are kept, so each is handed out as a stable string.
    static std::map<std::string, std::string, std::less<>> unknown;
    // A std::map never moves its nodes, so references handed out earlier stay good as more keys
    // arrive.
    auto it = unknown.find(key);
    if (it == unknown.end()) it = unknown.emplace(std::string(key), std::string(key)).first;
    return it->second;
}

std::string Strings::Format(std::string_view key, std::initializer_list<std::pair<std::string_view, int64_t>> numbers) {
    std::vector<std::pair<std::string, std::string>> values;
    for (const auto& [name, n] : numbers) values.emplace_back(std::string(name), Number(n, language()));
    return FillPattern(Get(key), values);
}

std::string Strings::Fill(std::string_view key, Values values) {
    std::vector<std::pair<std::string, std::string>> v;
    for (const auto& [name, text] : values) v.emplace_back(std::string(name), text);
    return FillPattern(Get(key), v);
}

std::string Strings::FillPattern(std::string_view pattern, const std::vector<std::pair<std::string, std::string>>& values) {
    std::string out;
    size_t i = 0;
    while (i < pattern.size()) {
        size_t open = pattern.find('{', i);
        size_t close = open == std::string_view::npos ? open : pattern.find('}', open);
        if (close == std::string_view::npos) {
            out += pattern.substr(i);
            break;
        }
        out += pattern.substr(i, open - i);
        std::string_view name = pattern.substr(open + 1, close - open - 1);
        auto it = std::find_if(values.begin(), values.end(), [&](const auto& v) { return v.first == name; });
        if (it != values.end()) out += it->second;
        else out += pattern.substr(open, close - open + 1);
        // Scanning resumes behind the closing brace of the pattern, so braces inside an inserted
        // value are not filled again.
        i = close + 1;
    }
    return out;
}

std::string Strings::Number(int64_t value, std::string_view lang) {
    // Negating the smallest int64_t directly would overflow; adding 1 first and giving it back as
    // unsigned yields its magnitude.
    uint64_t magnitude = value < 0 ? uint64_t(-(value + 1)) + 1 : uint64_t(value);
    std::string digits = std::to_string(magnitude);
    const char* separator = ",";
    size_t fewestToGroup = 4;
    if (lang == "de" || lang == "pt-BR") separator = ".";
    else if (lang == "es") separator = ".", fewestToGroup = 5;  // 1000, but 10.000
    else if (lang == "fr") separator = "\u00A0";                 // no-break space
    else if (lang == "ru") separator = "\u00A0";                 // no-break space
    std::string out;
    if (digits.size() < fewestToGroup) out = digits;
    else
        for (size_t k = 0; k < digits.size(); ++k) {
            // A separator goes where the digits left are a multiple of three: in 12345 three
            // remain at k = 2, giving 12,345. The test on k keeps 123456 from starting with one.
            if (k > 0 && (digits.size() - k) % 3 == 0) out += separator;
            out += digits[k];
        }
    return value < 0 ? "-" + out : out;
}

std::vector<std::string> Strings::Placeholders(std::string_view pattern) {
    std::vector<std::string> names;
    for (size_t open = pattern.find('{'); open != std::string_view::npos; open = pattern.find('{', open + 1)) {
        size_t close = pattern.find('}', open);
        if (close == std::string_view::npos) break;
        names.emplace_back(pattern.substr(open + 1, close - open - 1));
    }
    return names;
}

}  // namespace engine
