// What every language must hold: the English table's every key and nothing else, each text with
// the placeholders of its English text, and only characters the game's font can draw.
#pragma once

#include <string>
#include <vector>

namespace engine {
class Font;
}

namespace Orvane {
// Problems of the string tables under the resources, each a sentence naming the table and line.
std::vector<std::string> CheckStringTables();
// Characters of the tables (and of the numbers and language names the game writes) that the font
// has no glyph for.
std::vector<std::string> CheckStringGlyphs(const engine::Font& font);
}
