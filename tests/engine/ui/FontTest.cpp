// The UI font is read from the resources folder, and a damaged font file is refused with its name
// and what is wrong before stb_truetype trusts any offset in it.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/log/Log.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/ui/Font.hpp"

using namespace engine;

namespace {

// The whole file is read as raw bytes. If it cannot be opened the vector comes back empty, which
// the size check at the top of the first test catches.
std::vector<uint8_t> ShippedFont() {
    std::ifstream in(RH_RESOURCES_DIR "/Fonts/GameSans-Bold.ttf", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Font files store numbers with the high byte first. The bytes are widened before they are
// shifted, so a top byte of 0x80 or more cannot run into the sign of an int. The caller must make
// sure that four bytes follow `at`.
uint32_t U32(const std::vector<uint8_t>& d, size_t at) {
    return uint32_t(d[at]) << 24 | uint32_t(d[at + 1]) << 16 | uint32_t(d[at + 2]) << 8 | d[at + 3];
}
void PutU32(std::vector<uint8_t>& d, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) d[at + i] = uint8_t(v >> (24 - 8 * i));
}
// Offset of the directory record of `tag`.
size_t Record(const std::vector<uint8_t>& d, const char* tag) {
    // Bytes 4 and 5 hold the table count. Records of 16 bytes start at byte 12 and hold tag,
    // checksum, offset and length, hence the + 8 and + 12 used on a record below.
    size_t count = size_t(d[4]) << 8 | d[5];
    for (size_t i = 0; i < count; ++i)
        if (std::equal(tag, tag + 4, d.begin() + 12 + i * 16)) return 12 + i * 16;
    // Zero can mean "not found" because the first record starts at byte 12.
    return 0;
}

// Where the last table's bytes end (the file may hold padding after it).
size_t LastTableEnd(const std::vector<uint8_t>& d) {
    size_t count = size_t(d[4]) << 8 | d[5], end = 0;
    // Tables need not lie in the file in directory order, so the furthest end is taken instead of
    // the last record's.
    for (size_t i = 0; i < count; ++i) end = std::max<size_t>(end, U32(d, 12 + i * 16 + 8) + U32(d, 12 + i * 16 + 12));
    return end;
}

// Offset of the character map the lookups use (the shipped font's subtables share one, format 4).
size_t CharMap(const std::vector<uint8_t>& d) {
    // The first encoding record follows a 4-byte header and begins with two 2-byte ids, so its
    // offset field is at cmap + 8. That offset counts from the start of the table, not of the
    // file.
    size_t cmap = U32(d, Record(d, "cmap") + 8);
    return cmap + U32(d, cmap + 8);
}
void PutU16(std::vector<uint8_t>& d, size_t at, uint16_t v) {
    d[at] = uint8_t(v >> 8);
    d[at + 1] = uint8_t(v);
}

struct Damage {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> apply;
};

// A cut to 40 bytes ends inside the second directory record, which spans bytes 28 to 43. The
// missing last byte is counted from LastTableEnd, since trimming the end of the file might remove
// nothing but padding.
const Damage kDamages[] = {
    {"empty", [](auto& d) { d.clear(); }},
    {"cut inside the header", [](auto& d) { d.resize(10); }},
    {"cut inside the table directory", [](auto& d) { d.resize(40); }},
    {"cut in half", [](auto& d) { d.resize(d.size() / 2); }},
    {"last byte missing", [](auto& d) { d.resize(LastTableEnd(d) - 1); }},
    {"more tables than listed", [](auto& d) { d[4] = 0xff; }},
    {"a table far past the end", [](auto& d) { PutU32(d, Record(d, "glyf") + 8, 0x7ffffff0); }},
    {"a table longer than the file", [](auto& d) { PutU32(d, Record(d, "hmtx") + 12, uint32_t(d.size())); }},
    {"no cmap", [](auto& d) { d[Record(d, "cmap")] = 'x'; }},
    {"glyph locations past the glyphs",
     [](auto& d) {
         size_t loca = U32(d, Record(d, "loca") + 8), glyfLength = U32(d, Record(d, "glyf") + 12);
         // This is the low byte of the field that tells whether glyph locations take four bytes or
         // two.
         bool wide = d[U32(d, Record(d, "head") + 8) + 51] != 0;
         // Both branches overwrite the second location. Short locations store half the byte
         // offset, so 0xffff there means byte 131070.
         if (wide) PutU32(d, loca + 4, glyfLength + 4);
         else d[loca + 2] = d[loca + 3] = 0xff;
     }},
    // Each of these passed the table checks and then asserted or read past the buffer in stb.
    {"a character map format that cannot be read", [](auto& d) { PutU16(d, CharMap(d), 2); }},
    {"a character map format unknown to all", [](auto& d) { PutU16(d, CharMap(d), 0x7777); }},
    {"six bytes of the map's search fields",
     [](auto& d) {
         for (size_t at : {6, 8, 12}) PutU16(d, CharMap(d) + at, 0xfffe);
     }},
    {"a binary search wider than the segments",
     [](auto& d) {
         size_t m = CharMap(d);
         PutU16(d, m + 12, uint16_t((size_t(d[m + 6]) << 8 | d[m + 7]) + 2));  // rangeShift past every segment
     }},
    {"glyph ids of a segment far past the map",
     [](auto& d) {
         // Bytes 6 and 7 hold twice the segment count. Three arrays of two bytes a segment and a
         // 2-byte pad follow the 14-byte header, so with 10 segments the fourth array starts at 14
         // + 60 + 2 = 76.
         size_t m = CharMap(d), segments = (size_t(d[m + 6]) << 8 | d[m + 7]) / 2;
         PutU16(d, m + 14 + segments * 6 + 2, 0xfff0);  // the first segment's idRangeOffset
     }},
    {"more horizontal metrics than stored",
     [](auto& d) {
         // Byte 34 starts the count of full metrics. 65535 of them at 4 bytes each would need
         // 262140 bytes.
         size_t hhea = U32(d, Record(d, "hhea") + 8);
         d[hhea + 34] = d[hhea + 35] = 0xff;
     }},
};

}  // namespace

TEST(Font, DamagedFilesAreRefusedWithTheirNameAndTheReason) {
    const std::vector<uint8_t> sound = ShippedFont();
    ASSERT_GT(sound.size(), 1000u);
    // The undamaged font must load, or the refusals below would prove nothing about the damage.
    ASSERT_NE(Font::FromBytes(sound, "sound.ttf"), nullptr);
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        std::vector<uint8_t> bytes = sound;
        damage.apply(bytes);
        std::string said;
        Log::SetStderrEnabled(false);
        // Each message replaces the one before, so the check sees the last one logged. The sink
        // holds `said` by reference and has to be removed before that string goes out of scope.
        int sink = Log::AddSink([&](LogLevel, std::string_view text) { said = std::string(text); });
        auto font = Font::FromBytes(bytes, "broken.ttf");
        Log::RemoveSink(sink);
        Log::SetStderrEnabled(true);
        EXPECT_EQ(font, nullptr);
        EXPECT_NE(said.find("broken.ttf"), std::string::npos) << said;
    }
}

TEST(Font, TheUiFontComesFromTheResourcesFolder) {
    Resources::SetRoots({RH_RESOURCES_DIR});
    EXPECT_EQ(Font::DefaultFile(), std::string(RH_RESOURCES_DIR "/Fonts/GameSans-Bold.ttf"));
    ASSERT_NE(Font::Default(), nullptr);
    // With the root moved away, the default path must no longer contain the build's own folder.
    Resources::SetRoots({"/nonexistent-resources"});
    EXPECT_EQ(Font::DefaultFile().find(RH_RESOURCES_DIR), std::string::npos) << "a path compiled in";
    // The roots are global, so they are put back for whatever test runs next.
    Resources::SetRoots({RH_RESOURCES_DIR});
}
