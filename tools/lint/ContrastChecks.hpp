// What a player must be able to read, in colour: every text stands out from what is behind it by
// a contrast ratio of at least 4.5:1 (the usual bar for body text). Behind a text is what its canvas
// draws before it under its middle (its panel, a button, a dimming veil), laid over the 3D view
// wherever that shows through; the 3D view counts as both its sky and its road.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Vec.hpp"

namespace engine {
class Template;
}

namespace Orvane {

constexpr double kMinTextContrast = 4.5;

// The contrast ratio of two opaque colours in sRGB, from 1 (alike) to 21 (black on white).
double ContrastRatio(const engine::Color& a, const engine::Color& b);
// `top` drawn over the opaque colour `below`.
engine::Color Over(const engine::Color& top, const engine::Color& below);

// Texts that are hard to read, each a sentence naming the object, its colours and the ratio.
std::vector<std::string> CheckTextContrast(const engine::Template& t);

}  // namespace Orvane
