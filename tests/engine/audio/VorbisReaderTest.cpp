// The Ogg Vorbis reader, on the sounds the build generates and on damaged copies of them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "AudioTestUtil.hpp"
#include "engine/audio/SoundFile.hpp"
#include "engine/audio/VorbisReader.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty vector, not an
// error, because the iterator over a failed stream already equals the end iterator.
std::vector<std::uint8_t> ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Read from disk on the first call and shared by the tests after that, so a test that damages the
// bytes must work on its own copy. If the build has not produced Jump.ogg, the vector is empty and
// the iterator arithmetic in the tests below has nothing to stand on.
const std::vector<std::uint8_t>& JumpOgg() {
    static const std::vector<std::uint8_t> bytes = ReadBytes(audiotest::GeneratedEffectsDir() / "Jump.ogg");
    return bytes;
}

// Only builds a path and creates nothing, which the check on "absent.ogg" relies on. The process
// id keeps test processes running at the same time out of each other's files.
fs::path TempFile(const std::string& name) {
    return fs::temp_directory_path() / ("rh-vorbis-" + std::to_string(getpid()) + "-" + name);
}

// The stream is a temporary, destroyed at the end of the statement, so the bytes are flushed and
// the file closed before a reader opens it. Opening also truncates, so a shorter write leaves no
// tail of an earlier one.
void Write(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace

TEST(VorbisReader, DecodesAGeneratedEffectToMonoSamples) {
    ASSERT_GT(JumpOgg().size(), VorbisReader::HEADER_BYTES);
    std::string error;
    EXPECT_TRUE(VorbisReader::CheckHeader(JumpOgg(), error)) << error;
    auto sound = VorbisReader::Decode(JumpOgg(), error);
    ASSERT_TRUE(sound) << error;
    EXPECT_EQ(sound->sampleRate, 44100);
    EXPECT_EQ(sound->channels, 1);
    EXPECT_GE(sound->Seconds(), 0.1);
    EXPECT_LE(sound->Seconds(), 1.5);
    // 8000 of 32768 is about a quarter of full scale, roughly -12 dBFS: well above coding noise
    // and well below the -3 dBFS peak the effects are made with.
    EXPECT_TRUE(std::any_of(sound->samples.begin(), sound->samples.end(), [](std::int16_t v) { return std::abs(v) > 8000; }))
        << "the effect is heard, not silence";
}

// Each case patches a fresh copy of a good file and expects Decode and CheckFile to refuse it in
// the same words. The page checksum is not recomputed after the patch, so the expected reasons
// hold only while the reader reports these fields rather than a checksum mismatch.
TEST(VorbisReader, RefusesDamagedHeadersWithAReason) {
    struct Case {
        const char* what;
        std::size_t at;  // byte of the first page to overwrite
        // Overwrites in place and inserts nothing, so the later offsets stay valid. Numbers are
        // little-endian: {0, 0, 0, 0x40} at 40 makes the rate 0x40000000, which is 1073741824 Hz.
        std::vector<std::uint8_t> with;
        const char* reason;
    };
    // The first page: "OggS" at 0, flags at 5, one segment of 30 at 26..27, then the packet:
    // type 1 at 28, "vorbis" at 29, version at 35, channels at 39, rate at 40, framing bit at 57.
    const std::vector<Case> cases = {
        {"another container", 0, {'R', 'I', 'F', 'F'}, "not an Ogg stream"},
        {"another codec", 29, {'t', 'h', 'e', 'o', 'r', 'a'}, "no Vorbis identification header"},
        {"not the stream's first page", 5, {0}, "no Vorbis identification header"},
        {"a comment packet first", 28, {3}, "no Vorbis identification header"},
        {"a later Vorbis version", 35, {1}, "malformed"},
        {"no framing bit", 57, {0}, "malformed"},
        {"no channels", 39, {0}, "0 channels"},
        {"surround", 39, {6}, "6 channels"},
        {"no sample rate", 40, {0, 0, 0, 0}, "sample rate 0"},
        {"an absurd sample rate", 40, {0, 0, 0, 0x40}, "out of range"},
    };
    const fs::path file = TempFile("header.ogg");
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes = JumpOgg();
        std::copy(c.with.begin(), c.with.end(), bytes.begin() + std::ptrdiff_t(c.at));
        std::string decodeError, checkError;
        EXPECT_FALSE(VorbisReader::Decode(bytes, decodeError)) << c.what;
        EXPECT_NE(decodeError.find(c.reason), std::string::npos) << c.what << ": " << decodeError;
        Write(file, bytes);
        EXPECT_FALSE(VorbisReader::CheckFile(file, checkError)) << c.what;
        EXPECT_EQ(checkError, decodeError) << c.what << ": checking the file agrees with decoding it";
    }
    fs::remove(file);
    std::string error;
    // Empty input has to be refused before any header byte is looked at.
    EXPECT_FALSE(VorbisReader::Decode({}, error));
    EXPECT_FALSE(VorbisReader::CheckFile(TempFile("absent.ogg"), error));
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
}

TEST(VorbisReader, AGoodFirstPageAloneIsCheckedButNotPlayable) {
    // What checking at load time lets through is refused, with a reason, when first played.
    const std::vector<std::uint8_t> head(JumpOgg().begin(), JumpOgg().begin() + VorbisReader::HEADER_BYTES);
    std::string error;
    EXPECT_TRUE(VorbisReader::CheckHeader(head, error)) << error;
    EXPECT_FALSE(VorbisReader::Decode(head, error));
    EXPECT_FALSE(error.empty());
}

// Damaged audio may decode to something or be refused, and both are accepted. What is tested is
// that the reader returns at all and that the length of what it returns is bounded.
TEST(VorbisReader, CutOrCorruptedStreamsNeverDecodeMoreThanTheWhole) {
    std::string error;
    const std::size_t whole = VorbisReader::Decode(JumpOgg(), error)->Frames();
    // The fixed seed gives the same damage on every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int i = 1; i < 16; ++i) {
        // Multiplies before dividing to keep the fraction: with 16000 bytes and i = 3 the cut
        // falls at 3000, whereas i / 16 alone would be 0 every time.
        std::vector<std::uint8_t> cut(JumpOgg().begin(), JumpOgg().begin() + std::ptrdiff_t(JumpOgg().size() * i / 16));
        if (auto sound = VorbisReader::Decode(cut, error)) {
            EXPECT_LE(sound->Frames(), whole) << "cut at " << i << "/16";
        }
        std::vector<std::uint8_t> noisy = JumpOgg();
        // Positions start after the header bytes, so the damage reaches the decoder instead of
        // being stopped by the header check. The XOR value runs from 1 to 255 and is never 0, so
        // each step really changes the byte it hits.
        for (int flips = 0; flips < 8; ++flips)
            noisy[VorbisReader::HEADER_BYTES + random() % (noisy.size() - VorbisReader::HEADER_BYTES)] ^= std::uint8_t(1 + random() % 255);
        if (auto sound = VorbisReader::Decode(noisy, error)) {
            // Altered bytes are held to the reader's own cap, not to `whole`, which is asked only
            // of the cut copies.
            EXPECT_LE(sound->Frames(), VorbisReader::MAX_FRAMES);
        }
    }
}

// Two of the names contradict their bytes: Vorbis data called .wav and PCM data called .ogg. Both
// must play, and 200 bytes of filler must be refused although the name ends in .ogg.
TEST(SoundFile, TellsTheFormatByContentNotByName) {
    const std::vector<std::uint8_t> wav = audiotest::BuildWav({.data = audiotest::Pcm16({0, 1000, -1000, 0})});
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool plays;
        std::size_t frames;
    };
    std::string error;
    const std::size_t jumpFrames = VorbisReader::Decode(JumpOgg(), error)->Frames();
    const std::vector<Case> cases = {
        {"Jump.ogg", JumpOgg(), true, jumpFrames},
        {"Vorbis.wav", JumpOgg(), true, jumpFrames},
        {"Pcm.ogg", wav, true, 4},
        {"Noise.ogg", std::vector<std::uint8_t>(200, 0x5A), false, 0},
    };
    for (const Case& c : cases) {
        const fs::path file = TempFile(c.name);
        Write(file, c.bytes);
        std::string checkError, readError;
        // Check and Read are held to the same verdict, so a file accepted by the check is one that
        // can be read.
        EXPECT_EQ(SoundFile::Check(file, checkError), c.plays) << c.name << ": " << checkError;
        auto sound = SoundFile::Read(file, readError);
        EXPECT_EQ(bool(sound), c.plays) << c.name << ": " << readError;
        if (sound) {
            EXPECT_EQ(sound->Frames(), c.frames) << c.name;
        }
        fs::remove(file);
    }
    // Only the name matters here, as none of these files is created. Case is ignored, and a bare
    // "ogg" has no dot and therefore no extension.
    EXPECT_TRUE(SoundFile::HasSoundExtension("a/Jump.OGG"));
    EXPECT_TRUE(SoundFile::HasSoundExtension("Jump.wav"));
    EXPECT_FALSE(SoundFile::HasSoundExtension("Jump.mp3"));
    EXPECT_FALSE(SoundFile::HasSoundExtension("ogg"));
}
