// PNG files written and read back: rows keep their order (bottom first in memory, top first in the
// file), the alpha survives unless the picture is opaque, and what is no PNG is refused with a reason.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/Png.hpp"

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// 3 x 2 pixels, bottom row first, each one different, with alpha below 255.
const std::vector<uint8_t> kPicture = {
    10, 20, 30, 40,  50, 60, 70, 80,  90, 100, 110, 120,   // bottom row
    130, 140, 150, 160,  170, 180, 190, 200,  210, 220, 230, 250,  // top row
};

class PngTest : public ::testing::Test {
protected:
    fs::path file = fs::path(::testing::TempDir()) / ("rh-png-" + std::to_string(::getpid()) + ".png");
    void TearDown() override { fs::remove(file); }
};

TEST_F(PngTest, WhatIsWrittenReadsBackPixelForPixel) {
    ASSERT_TRUE(engine::WritePng(file.string(), 3, 2, kPicture, false));
    std::vector<uint8_t> bytes = ReadFile(file);
    int w = 0, h = 0;
    std::string error;
    ASSERT_TRUE(engine::PngSize(bytes, w, h, error)) << error;
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(engine::ReadPng(bytes, w, h, rgba, error)) << error;
    EXPECT_EQ(rgba, kPicture);
}

TEST_F(PngTest, AnOpaquePictureDropsTheAlpha) {
    ASSERT_TRUE(engine::WritePng(file.string(), 3, 2, kPicture));
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    std::string error;
    ASSERT_TRUE(engine::ReadPng(ReadFile(file), w, h, rgba, error)) << error;
    ASSERT_EQ(rgba.size(), kPicture.size());
    for (size_t i = 0; i < rgba.size(); ++i) EXPECT_EQ(rgba[i], i % 4 == 3 ? 255 : kPicture[i]) << i;
}

TEST_F(PngTest, WhatIsNoPictureIsRefusedWithAReason) {
    const std::vector<std::vector<uint8_t>> cases = {{}, {'n', 'o', 't'}, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}};
    for (const auto& bytes : cases) {
        int w = 0, h = 0;
        std::string error;
        EXPECT_FALSE(engine::PngSize(bytes, w, h, error));
        EXPECT_NE(error.find("not a readable PNG picture: "), std::string::npos) << error;
        std::vector<uint8_t> rgba = {1, 2, 3};
        error.clear();
        EXPECT_FALSE(engine::ReadPng(bytes, w, h, rgba, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(rgba, (std::vector<uint8_t>{1, 2, 3}));
    }
    EXPECT_FALSE(engine::WritePng(file.string(), 3, 2, {1, 2, 3}));  // fewer bytes than pixels
}

}  // namespace
