// What a player must be able to read: every text of a template shows whole in its rectangle at
// its font size, both the text it starts with and the longest text the game gives it.
#pragma once

#include <string>
#include <vector>

namespace engine {
class Template;
}

namespace Orvane {
// Texts that do not fit, each a sentence naming the object, the text and the rectangle.
std::vector<std::string> CheckTexts(const engine::Template& t);
}
