// What a player must be able to read: every text of a template shows whole in its rectangle at
// its font size, both the text it starts with and the longest text the game gives it, in the
// language the string tables are set to.
#pragma once

#include <string>
#include <vector>

namespace engine {
class Template;
class StringTable;
}

namespace Orvane {
// Texts that do not fit, each a sentence naming the object, the text and the rectangle. A text
// with a key is measured as the current language writes it: a family ("app.*") in each of its
// keys, a pattern with its placeholders filled with the text's longest number (a distance as
// the language writes metres, a language by every language's name). `english` lists the keys.
std::vector<std::string> CheckTexts(const engine::Template& t, const engine::StringTable* english = nullptr);
}
