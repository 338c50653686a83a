// The painted pictures load as whole-picture sprites the right way up; a broken file gives none.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/app/Registration.hpp"
#include "engine/log/Log.hpp"
#include "engine/render/Texture.hpp"
#include "engine/resources/Resources.hpp"

namespace {

TEST(IconSprites, LoadWholeAndTheRightWayUp) {
    engine::RegisterEngineComponents();
    engine::Resources::SetRoots({RH_RESOURCES_DIR});
    auto icon = engine::Resources::Load<engine::Sprite>("Sprites/Apps/BtJump");
    ASSERT_TRUE(icon && icon->texture);
    EXPECT_EQ(icon->x, 0);
    EXPECT_EQ(icon->y, 0);
    EXPECT_EQ(icon->width, 192);  // the painted picture, in the corner of a 256 x 256 texture
    EXPECT_EQ(icon->height, 192);
    const int w = int(icon->width), h = int(icon->height);
    // The face is lighter at the top; its darker rim shows at the bottom (row 0 is the bottom).
    engine::Color top = icon->texture->GetPixel(w / 2, h - 12);
    engine::Color bottom = icon->texture->GetPixel(w / 2, 4);
    EXPECT_GT(top.r + top.g + top.b, bottom.r + bottom.g + bottom.b + 0.3f);
    EXPECT_EQ(icon->texture->GetPixel(0, 0).a, 0.0f);  // rounded corners are clear
}

// An icon's glyph as a player sees it at a glance and without colour: the icon in grey, its white
// glyph's share of each cell of a coarse grid.
constexpr int kGlanceCells = 12;

std::vector<float> GlanceSilhouette(const engine::Sprite& icon) {
    std::vector<float> cells(kGlanceCells * kGlanceCells, 0.0f);
    const engine::Texture& t = *icon.texture;
    const int w = int(icon.width), h = int(icon.height);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            engine::Color c = t.GetPixel(x, y);
            float grey = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
            if (c.a > 0.5f && grey > 0.92f) cells[size_t(y * kGlanceCells / h * kGlanceCells + x * kGlanceCells / w)] += 1;
        }
    const float perCell = float(w) * float(h) / float(kGlanceCells * kGlanceCells);
    for (float& v : cells) v /= perCell;
    return cells;
}

// How much of two silhouettes' white is not shared: 0 for the same glyph, 1 for glyphs apart.
float SilhouetteDifference(const std::vector<float>& a, const std::vector<float>& b) {
    float differ = 0, either = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        differ += std::fabs(a[i] - b[i]);
        either += std::max(a[i], b[i]);
    }
    return either > 0 ? differ / either : 0;
}

// Apps tell apart by shape, not only by colour: seen in grey at a glance, every two glyphs differ
// over more than a third of their white. (Blobs of the same size, as a round ghost beside the cog
// and the pin, fall below it.)
TEST(IconSprites, EveryTwoAppsDifferInShapeSeenInGrey) {
    engine::RegisterEngineComponents();
    engine::Resources::SetRoots({RH_RESOURCES_DIR});
    std::vector<std::pair<std::string, std::vector<float>>> apps;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(RH_RESOURCES_DIR) / "Sprites/Apps")) {
        std::string name = entry.path().stem().string();
        if (name.rfind("Bt", 0) != 0) continue;  // the badge is no app
        auto icon = engine::Resources::Load<engine::Sprite>("Sprites/Apps/" + name);
        ASSERT_TRUE(icon && icon->texture) << name;
        apps.emplace_back(name, GlanceSilhouette(*icon));
    }
    ASSERT_GE(apps.size(), 2u);
    for (size_t i = 0; i < apps.size(); ++i)
        for (size_t j = i + 1; j < apps.size(); ++j)
            EXPECT_GE(SilhouetteDifference(apps[i].second, apps[j].second), 0.36f)
                << apps[i].first << " and " << apps[j].first << " look alike in grey";
}

TEST(IconSprites, ABrokenPictureGivesNoSprite) {
    engine::RegisterEngineComponents();
    auto root = std::filesystem::temp_directory_path() / ("rh-icons-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Sprites");
    std::ofstream(root / "Sprites" / "Broken.png") << "not a picture";
    engine::Resources::SetRoots({root});
    engine::Log::SetStderrEnabled(false);
    int errors = engine::Log::Count(engine::LogLevel::Error);
    EXPECT_FALSE(engine::Resources::Load<engine::Sprite>("Sprites/Broken"));
    EXPECT_GT(engine::Log::Count(engine::LogLevel::Error), errors);  // the file is named in the log
    engine::Log::SetStderrEnabled(true);
    engine::Resources::ClearCache();
    std::filesystem::remove_all(root);
}

}  // namespace
