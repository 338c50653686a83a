// What a player must be able to read: every text of a template shows whole in its rectangle at
// its font size, both the text it starts with and the longest text the game gives it, in the
// language the string tables are set to; and every text is drawn at least 12 px high on a 390x844
// phone.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Vec.hpp"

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

// How the texts of a template reach the player's eye on the phone the sizes are checked at: the
// screen, and the running camera that films the phone and the road.
struct ReadingView {
    static constexpr int kScreenWidth = 390, kScreenHeight = 844;
    static constexpr float kSmallestTextPx = 12;
    // A sign on the road is still read when it is this far from the camera: a fifth of a second
    // ahead of the runner at run speed, the camera riding some 8 m behind it.
    static constexpr float kRoadReadingDistance = 15;

    float fieldOfView = 64;            // the lens's, vertical, degrees
    engine::Vec3 camera{0, 6.4f, -6};  // the running camera, from the runner's feet
    engine::Vec3 forward{0, -0.454f, 0.891f};
    // The phone's app row: the canvas the apps sit on, its units per metre and its place.
    float appRowScale = 0.003f;
    engine::Vec3 appRow{0, 0.62f, -0.12f};

    // Read from the scene's camera rig and the runner's template under the resources roots; the
    // values above stand for what a folder lacks.
    static ReadingView FromResources();
    float PixelsPerMetreAt(const engine::Vec3& world) const;
};

// Texts drawn under 12 px high at 390x844, each a sentence naming the object, the text and its
// height. `path` is the template's resource path (signs of Course/ and Maps/ stand on the road).
std::vector<std::string> CheckTextSizes(const engine::Template& t, const std::string& path, const ReadingView& view);
}  // namespace Orvane
