/*
 * Builds WAV files in memory from a WavSpec and checks what WavReader makes of them: the samples
 * and format of good files, and the reason given for bad ones. Most tests start from Mono16,
 * change a field or two, and pass the result through BuildWav to the decoder. The table of
 * malformed files serves two tests: one looks for the reason in the decoder's message, the other
 * writes the same bytes to disk and requires CheckFile to give the identical verdict. A new
 * malformed case added to the table is therefore covered by both.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "AudioTestUtil.hpp"
#include "engine/audio/WavReader.hpp"

using namespace engine;
using audiotest::BuildWav;
using audiotest::WavSpec;

namespace {

std::optional<PcmSound> Decode(const WavSpec& spec, std::string& error) { return WavReader::Decode(BuildWav(spec), error); }

// The other fields keep the WavSpec defaults, so this is 44100 Hz mono PCM with a matching block
// align. Callers adjust the returned copy.
WavSpec Mono16(std::vector<std::int16_t> samples) {
    WavSpec s;
    s.data = audiotest::Pcm16(samples);
    return s;
}

}  // namespace

// Each case stores the same four levels: silence, plus half, minus half and the highest positive
// value. One set of expectations then covers all the encodings.
TEST(WavReader, DecodesEveryStoredSampleFormatToTheSame16BitValues) {
    struct Case {
        const char* what;
        WavSpec spec;
    };
    // Samples are little-endian. In 24 bits, {0, 0, 0x40} is 0x400000, whose top 16 bits are
    // 0x4000 = 16384. Unsigned 8-bit has its zero at 128, so 192 becomes (192 - 128) * 256 = 16384
    // and 64 becomes -16384. The float bytes {0, 0, 0, 0x3F} are 0x3F000000, which is 0.5.
    const std::vector<Case> cases = {
        {"16-bit PCM", Mono16({0, 16384, -16384, 32767})},
        {"8-bit unsigned PCM", {.bits = 8, .data = {128, 192, 64, 255}}},
        {"24-bit PCM", {.bits = 24, .data = {0, 0, 0, 0, 0, 0x40, 0, 0, 0xC0, 0xFF, 0xFF, 0x7F}}},
        {"32-bit PCM", {.bits = 32, .data = {0, 0, 0, 0, 0, 0, 0, 0x40, 0, 0, 0, 0xC0, 0xFF, 0xFF, 0xFF, 0x7F}}},
        {"32-bit float", {.formatTag = 3, .bits = 32,
                          .data = {0, 0, 0, 0, 0, 0, 0, 0x3F, 0, 0, 0, 0xBF, 0, 0, 0x80, 0x3F}}},
        {"extensible PCM", [] { WavSpec s = Mono16({0, 16384, -16384, 32767}); s.extensible = true; return s; }()},
        {"a chunk before 'fmt '", [] { WavSpec s = Mono16({0, 16384, -16384, 32767}); s.junkChunkFirst = true; return s; }()},
    };
    // 8-bit has only 8 bits of precision: 255 is 127 * 256.
    for (const Case& c : cases) {
        std::string error;
        auto sound = Decode(c.spec, error);
        ASSERT_TRUE(sound) << c.what << ": " << error;
        EXPECT_EQ(sound->sampleRate, 44100) << c.what;
        // Fatal, because the lines below index four samples.
        ASSERT_EQ(sound->samples.size(), 4u) << c.what;
        EXPECT_EQ(sound->samples[0], 0) << c.what;
        EXPECT_NEAR(sound->samples[1], 16384, 1) << c.what;
        EXPECT_NEAR(sound->samples[2], -16384, 1) << c.what;
        // The wide tolerance is for the 8-bit case: 127 * 256 = 32512 is 255 short of 32767.
        EXPECT_NEAR(sound->samples[3], 32767, 256) << c.what;
    }
}

// Six samples in two channels are three frames. The duration must come from frames, 3 / 22050 s;
// counting samples would double it.
TEST(WavReader, KeepsStereoInterleavedAndCountsFrames) {
    WavSpec spec = Mono16({1, 2, 3, 4, 5, 6});
    spec.channels = 2;
    spec.sampleRate = 22050;
    std::string error;
    auto sound = Decode(spec, error);
    ASSERT_TRUE(sound) << error;
    EXPECT_EQ(sound->channels, 2);
    EXPECT_EQ(sound->Frames(), 3u);
    EXPECT_EQ(sound->samples, (std::vector<std::int16_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_DOUBLE_EQ(sound->Seconds(), 3.0 / 22050);
}

namespace {

struct MalformedCase {
    const char* what;
    WavSpec spec;
    const char* reasonContains;
};

// The good file has four 16-bit mono samples, 8 bytes with a block align of 2. So cutting 3 bytes
// leaves the data chunk shorter than it claims, a block align of 3 contradicts the format, and a
// single data byte is half a frame and yields no sample.
std::vector<MalformedCase> MalformedCases() {
    const WavSpec good = Mono16({0, 100, 200, 300});
    // Copies `good` for each case, so one case's change does not leak into the next.
    auto with = [&](auto change) { WavSpec s = good; change(s); return s; };
    return {
        {"no 'fmt ' chunk", with([](WavSpec& s) { s.withFormat = false; }), "fmt"},
        {"no 'data' chunk", with([](WavSpec& s) { s.withData = false; }), "data"},
        {"truncated samples", with([](WavSpec& s) { s.cutBytes = 3; }), "truncated"},
        {"compressed encoding", with([](WavSpec& s) { s.formatTag = 2; }), "unsupported encoding"},
        {"extensible, compressed", with([](WavSpec& s) { s.formatTag = 0x55; s.extensible = true; }), "unsupported"},
        {"no channels", with([](WavSpec& s) { s.channels = 0; }), "channels"},
        {"six channels", with([](WavSpec& s) { s.channels = 6; }), "channels"},
        {"12-bit samples", with([](WavSpec& s) { s.bits = 12; }), "12-bit"},
        {"64-bit float", with([](WavSpec& s) { s.formatTag = 3; s.bits = 64; }), "64-bit"},
        {"zero sample rate", with([](WavSpec& s) { s.sampleRate = 0; }), "sample rate"},
        {"wrong block align", with([](WavSpec& s) { s.blockAlign = 3; }), "block align"},
        {"no samples", with([](WavSpec& s) { s.data.clear(); }), "no samples"},
        {"half a frame only", with([](WavSpec& s) { s.data = {1}; }), "no samples"},
    };
}

}  // namespace

TEST(WavReader, RefusesMalformedFilesWithAReason) {
    for (const MalformedCase& c : MalformedCases()) {
        std::string error;
        EXPECT_FALSE(Decode(c.spec, error)) << c.what;
        EXPECT_NE(error.find(c.reasonContains), std::string::npos) << c.what << ": " << error;
    }
}

TEST(WavReader, RefusesBytesThatAreNotWavAtAll) {
    // Nothing at all, a file that stops after its first tag, a RIFF file of another form type, and
    // filler. The short ones must be refused without reading past their end, and all four get the
    // same exact message.
    const std::vector<std::vector<std::uint8_t>> inputs = {
        {}, {'R', 'I', 'F', 'F'}, {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '},
        std::vector<std::uint8_t>(64, 0xFF)};
    for (const auto& bytes : inputs) {
        std::string error;
        EXPECT_FALSE(WavReader::Decode(bytes, error));
        EXPECT_EQ(error, "not a RIFF/WAVE file");
    }
}

TEST(WavReader, ChunkSizesNearTheLimitDoNotOverflow) {
    // A chunk claiming 4 GiB must be seen as running past the end, not wrap around.
    std::vector<std::uint8_t> bytes = BuildWav(Mono16({1, 2}));
    const std::size_t fmtSize = 16;  // "RIFF" size "WAVE" "fmt " -> the size field at 16
    // Sets the size to 0xFFFFFFFF. The chunk's body starts at 20, and in 32-bit arithmetic 20 +
    // 0xFFFFFFFF wraps to 19, which would pass for an end inside the file.
    bytes[fmtSize] = bytes[fmtSize + 1] = bytes[fmtSize + 2] = bytes[fmtSize + 3] = 0xFF;
    std::string error;
    EXPECT_FALSE(WavReader::Decode(bytes, error));
    EXPECT_NE(error.find("truncated"), std::string::npos) << error;
}

TEST(WavReader, ReportsAMissingFile) {
    std::string error;
    EXPECT_FALSE(WavReader::ReadFile("/nonexistent/rh/NoSuch.wav", error));
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
}

// Checking a file reads only its headers; it must still say what decoding the whole file says.
TEST(WavReader, CheckingAFileAgreesWithDecodingIt) {
    const auto path = std::filesystem::temp_directory_path() / ("rh-wav-check-" + std::to_string(getpid()) + ".wav");
    // Returns two pairs of success and message, one from decoding the bytes and one from checking
    // the same bytes on disk, so a single comparison covers both the verdict and its wording. The
    // temporary stream closes the file before CheckFile opens it, and each call replaces the
    // previous contents.
    auto verdicts = [&](const std::vector<std::uint8_t>& bytes) {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        std::string decodeError, checkError;
        bool decoded = WavReader::Decode(bytes, decodeError).has_value();
        bool checked = WavReader::CheckFile(path, checkError);
        return std::pair{std::pair{decoded, decodeError}, std::pair{checked, checkError}};
    };
    for (const MalformedCase& c : MalformedCases()) {
        auto [decode, check] = verdicts(BuildWav(c.spec));
        EXPECT_EQ(check, decode) << c.what;
    }
    // An odd-sized chunk is followed by a padding byte, so the check must skip it just as the
    // decoder does to find 'fmt '.
    WavSpec padded = Mono16({1, 2, 3});
    padded.junkChunkFirst = true;
    for (const WavSpec& spec : {Mono16({0, 100, 200, 300}), padded}) {
        auto [decode, check] = verdicts(BuildWav(spec));
        // Agreement alone would also hold if both refused the file, so acceptance is asserted
        // separately.
        EXPECT_TRUE(check.first) << check.second;
        EXPECT_EQ(check, decode);
    }
    // Four bytes are fewer than the RIFF header needs, so the check meets a short read here.
    auto [decode, check] = verdicts({'R', 'I', 'F', 'F'});
    EXPECT_EQ(check, decode);
    // Removing the file cleans up and also makes the path a nonexistent one for the last check.
    std::filesystem::remove(path);
    std::string error;
    EXPECT_FALSE(WavReader::CheckFile(path, error));
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
}
