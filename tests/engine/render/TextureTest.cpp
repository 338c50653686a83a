// Pictures made on first read: the size is known at once, the pixels only when read.
#include <gtest/gtest.h>

#include "engine/render/Texture.hpp"

using namespace engine;

namespace {

TEST(Texture, PixelsFromASourceAreMadeOnceWhenFirstRead) {
    int made = 0;
    Texture t;
    t.SetPixelSource(4, 2, [&made](std::vector<uint8_t>& px) {
        ++made;
        // The buffer arrives already sized, at 4 bytes a pixel; the source sets red and alpha and
        // leaves the rest.
        for (size_t i = 0; i < px.size(); i += 4) px[i] = 200, px[i + 3] = 255;
    });
    EXPECT_EQ(t.width(), 4);
    EXPECT_EQ(t.height(), 2);
    EXPECT_TRUE(t.pixelsPending());
    EXPECT_EQ(made, 0);
    uint64_t version = t.version();
    EXPECT_NEAR(t.GetPixel(3, 1).r, 200 / 255.0f, 1e-6f);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(t.pixels().size(), 4u * 2 * 4);
    EXPECT_FALSE(t.pixelsPending());
    EXPECT_EQ(t.version(), version) << "the picture itself did not change: no new upload";
    // An edit works on the pixels already made; asking the source again would wipe it.
    t.SetPixel(0, 0, Color(0, 1, 0, 1));
    EXPECT_FLOAT_EQ(t.GetPixel(0, 0).g, 1.0f);
    EXPECT_NEAR(t.GetPixel(1, 0).r, 200 / 255.0f, 1e-6f);
    EXPECT_EQ(made, 1);
}

// Once uploaded, a picture its source can remake lets go of its pixels; an edited one keeps them.
TEST(Texture, ReleasedPixelsAreRemadeWhenReadAndEditsAreNeverDropped) {
    int made = 0;
    Texture t;
    t.SetPixelSource(2, 2, [&made](std::vector<uint8_t>& px) {
        ++made;
        for (size_t i = 0; i < px.size(); i += 4) px[i] = 100, px[i + 3] = 255;
    });
    t.ReleasePixels();  // nothing made yet: nothing to drop
    EXPECT_EQ(made, 0);
    ASSERT_EQ(t.pixels().size(), 16u);
    const uint64_t version = t.version();
    t.ReleasePixels();
    EXPECT_TRUE(t.pixelsPending());
    EXPECT_EQ(t.version(), version) << "the same picture: no new upload";
    EXPECT_NEAR(t.GetPixel(1, 1).r, 100 / 255.0f, 1e-6f);
    // Once for pixels() and once more for the read after the release.
    EXPECT_EQ(made, 2);

    // From here the pixels differ from what the source would make, so dropping them would lose the
    // edit.
    t.SetPixel(0, 0, Color(0, 0, 1, 1));
    t.ReleasePixels();
    EXPECT_FALSE(t.pixelsPending());
    EXPECT_FLOAT_EQ(t.GetPixel(0, 0).b, 1.0f);
    // Writing through mutablePixels counts as an edit too; byte 4 is the red of the second pixel.
    t.mutablePixels()[4] = 7;
    t.ReleasePixels();
    EXPECT_EQ(t.pixels()[4], 7);
    EXPECT_EQ(made, 2);

    Texture plain(2, 1, Color(1, 0, 0, 1));  // no source to remake it from
    plain.ReleasePixels();
    EXPECT_FLOAT_EQ(plain.GetPixel(1, 0).r, 1.0f);
}

TEST(Texture, AnAlphaOnlyTextureKeepsOneByteAPixelAndReadsAsWhite) {
    Texture t(3, 2, Color(0.2f, 0.4f, 0.6f, 0.5f), TextureFormat::Alpha8);
    EXPECT_EQ(t.pixels().size(), 6u);
    Color c = t.GetPixel(2, 1);
    EXPECT_EQ(c.r + c.g + c.b, 3.0f);
    // 0.5 * 255 = 127.5, stored as 128.
    EXPECT_NEAR(c.a, 128 / 255.0f, 1e-6f);
    t.SetPixel(1, 1, Color(0, 0, 0, 1));
    // One byte a pixel, row by row: (1, 1) in a width of 3 is byte 1 * 3 + 1 = 4.
    EXPECT_EQ(t.pixels()[4], 255);
    t.SetPixels(std::vector<Color>(6, Color(1, 0, 0, 0)));
    EXPECT_EQ(t.GetPixel(1, 1).a, 0.0f);
    // 4 * 4 pixels take 16 bytes, so resizing keeps the format.
    t.Resize(4, 4);
    EXPECT_EQ(t.pixels().size(), 16u);
}

TEST(Texture, AFilledTextureHoldsItsColour) {
    Texture t(3, 3, Color(1, 0.5f, 0, 1));
    EXPECT_NEAR(t.GetPixel(2, 2).g, 128 / 255.0f, 1e-6f);
    // Without a fill colour a texture starts out transparent.
    EXPECT_EQ(Texture(2, 2).GetPixel(1, 1).a, 0.0f);
}

}  // namespace
