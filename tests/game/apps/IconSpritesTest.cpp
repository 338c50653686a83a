// The painted pictures load as whole-picture sprites the right way up; a broken file gives none.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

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
    EXPECT_EQ(icon->width, icon->texture->width());
    EXPECT_EQ(icon->height, icon->texture->height());
    const int w = icon->texture->width(), h = icon->texture->height();
    // The face is lighter at the top; its darker rim shows at the bottom (row 0 is the bottom).
    engine::Color top = icon->texture->GetPixel(w / 2, h - 12);
    engine::Color bottom = icon->texture->GetPixel(w / 2, 4);
    EXPECT_GT(top.r + top.g + top.b, bottom.r + bottom.g + bottom.b + 0.3f);
    EXPECT_EQ(icon->texture->GetPixel(0, 0).a, 0.0f);  // rounded corners are clear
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
