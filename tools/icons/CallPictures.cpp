/*
 * Builds the recipes for the call screen's pictures: each pairs an output name and a hex colour
 * with a glyph. The glyphs are composed from signed-distance shapes in the -1..1 space with y up,
 * and nothing is painted here.
 */
#include "tools/icons/CallPictures.hpp"

namespace icons {

namespace {

// Mirrors the sampled point instead of the shape, which turns the picture upside down and leaves
// distances unchanged.
Shape FlipY(Shape s) {
    return [s](Vec2 p) { return s({p.x, -p.y}); };
}

Shape RunnerGlyph() {  // a figure in mid-stride
    return Union({Circle({0.18f, 0.7f}, 0.2f), Capsule({0.1f, 0.38f}, {-0.08f, -0.15f}, 0.14f),
                  Capsule({-0.08f, -0.15f}, {0.35f, -0.5f}, 0.11f), Capsule({0.35f, -0.5f}, {0.3f, -0.88f}, 0.1f),
                  Capsule({-0.08f, -0.15f}, {-0.42f, -0.45f}, 0.11f), Capsule({-0.42f, -0.45f}, {-0.72f, -0.4f}, 0.1f),
                  Capsule({0.08f, 0.3f}, {0.48f, 0.1f}, 0.09f), Capsule({0.08f, 0.3f}, {-0.36f, 0.22f}, 0.09f)});
}

Shape ThiefGlyph() {  // a round face behind a robber's mask, a cap on top
    Shape face = Union({Circle({0, -0.05f}, 0.7f), RoundedBox({0, 0.62f}, {0.62f, 0.16f}, 0.1f),
                        RoundedBox({0.35f, 0.5f}, {0.55f, 0.07f}, 0.05f)});
    // The mask is cut from the face grown by 0.05, then added back at its own size with the eyes
    // cut out, which leaves a thin gap around it.
    Shape mask = Union({RoundedBox({0, 0.05f}, {0.8f, 0.17f}, 0.12f)});
    Shape eyes = Union({Circle({-0.28f, 0.05f}, 0.1f), Circle({0.28f, 0.05f}, 0.1f)});
    return Union({Subtract(face, Grow(mask, 0.05f)), Subtract(mask, eyes), Capsule({-0.2f, -0.42f}, {0.2f, -0.42f}, 0.06f)});
}

Shape HunterGlyph() {  // cross-hairs
    Shape ring = Subtract(Circle({0, 0}, 0.72f), Circle({0, 0}, 0.56f));
    return Union({ring, Circle({0, 0}, 0.13f), Capsule({0, 0.32f}, {0, 0.95f}, 0.08f), Capsule({0, -0.32f}, {0, -0.95f}, 0.08f),
                  Capsule({0.32f, 0}, {0.95f, 0}, 0.08f), Capsule({-0.32f, 0}, {-0.95f, 0}, 0.08f)});
}

Shape PirateGlyph() {  // a sailing ship on a wave
    // The sails start 0.08 from the middle and the mast is 0.06 to each side, so a gap of 0.02
    // keeps them apart.
    return Union({Polygon({{-0.85f, -0.25f}, {0.85f, -0.25f}, {0.55f, -0.62f}, {-0.55f, -0.62f}}),
                  Capsule({0, -0.25f}, {0, 0.85f}, 0.06f), Polygon({{0.08f, 0.8f}, {0.08f, -0.12f}, {0.68f, -0.12f}}),
                  Polygon({{-0.08f, 0.66f}, {-0.08f, -0.12f}, {-0.55f, -0.12f}}),
                  Capsule({-0.9f, -0.82f}, {0.9f, -0.82f}, 0.07f)});
}

Shape HandsetGlyph() {  // a handset lying on its back, earpiece left, mouthpiece right
    // The arc ends at x = 0.85 * sin 52, about 0.67, and y about -0.03, so the two boxes at 0.68
    // cover its ends.
    return Union({Arc({0, -0.55f}, 0.85f, 52, 0.26f), RoundedBox({-0.68f, -0.08f}, {0.26f, 0.16f}, 0.1f),
                  RoundedBox({0.68f, -0.08f}, {0.26f, 0.16f}, 0.1f)});
}

}  // namespace

std::vector<IconRecipe> CallPictures() {
    return {
        {"Helpers/HRunner", "#2FC39B", RunnerGlyph()},
        {"Helpers/HThief", "#59607A", ThiefGlyph()},
        {"Helpers/HHunter", "#6FAE3A", HunterGlyph()},
        {"Helpers/HPirate", "#2F73C9", PirateGlyph()},
        {"Helpers/Accept", "#3CC35F", Offset(HandsetGlyph(), {0, 0.15f})},
        {"Helpers/Decline", "#F0504F", Offset(FlipY(HandsetGlyph()), {0, -0.35f})},
    };
}

}  // namespace icons
