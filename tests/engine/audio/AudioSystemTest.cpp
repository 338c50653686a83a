#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "AudioTestUtil.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/SoundFile.hpp"
#include "engine/log/Log.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Must equal the SR constant inside audiotest::Spectrogram, which takes no rate argument and has
// its own 44100.
constexpr int RATE = 44100;
constexpr double AUDIBLE = 0.01;  // RMS floor, about -40 dBFS
// A hundred times below AUDIBLE, so a sound that is merely turned down or half faded passes
// neither kind of check.
constexpr double QUIET = 1e-4;

// Fractions of a frame are dropped. The result also serves as a buffer index, since Render yields
// one float per frame: 0.05 s is index 2205.
std::size_t Frames(double seconds) { return static_cast<std::size_t>(seconds * RATE); }

// Collects log lines for the lifetime of the test.
class LogCapture {
public:
    LogCapture() {
        // The sink holds this object's address, so a LogCapture has to stay where it was built.
        id = Log::AddSink([this](LogLevel level, std::string_view text) { lines.push_back({level, std::string(text)}); });
    }
    // The sink goes before the members are destroyed, so no late log line can reach a dead vector.
    ~LogCapture() { Log::RemoveSink(id); }
    // Counts lines, not occurrences: a line that holds the part twice adds one.
    int CountContaining(LogLevel level, const std::string& part) const {
        int n = 0;
        for (const auto& [l, text] : lines) n += l == level && text.find(part) != std::string::npos;
        return n;
    }
    int Count(LogLevel level) const {
        int n = 0;
        for (const auto& line : lines) n += line.first == level;
        return n;
    }

private:
    int id;
    std::vector<std::pair<LogLevel, std::string>> lines;
};

// A fresh folder under the system's temporary folder, removed afterwards (the process id keeps
// builds that test at the same time apart).
class TempDir {
public:
    // Needs a running test, because the folder name comes from current_test_info(), which is null
    // outside one.
    TempDir() {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        const std::string name = std::string("rh_audio_") + std::to_string(::getpid()) + "_" +
                                 info->test_suite_name() + "_" + info->name();
        path = fs::temp_directory_path() / name;
        // Clears what an aborted run with the same process id and test name may have left, so each
        // test starts with an empty folder.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
    fs::path path;
};

// GoogleTest builds a new fixture object for each test, so voices, volumes and decoded effects
// don't carry over.
class LoopbackAudio : public testing::Test {
protected:
    void SetUp() override { Start({}); }

    // SetUp calls this with default options, and a test may call it again to reopen with others. A
    // failed ASSERT here returns from Start only: GoogleTest skips the body after a failure in
    // SetUp, but a test that calls Start itself runs on.
    void Start(AudioSystem::Options options) {
        options.musicDir = audiotest::GeneratedMusicDir();
        ASSERT_TRUE(audio.InitLoopback(RATE, options));
        // The exact count makes a generated effect that is refused, added or removed show up at
        // once.
        ASSERT_EQ(audio.LoadEffects(audiotest::GeneratedEffectsDir()), 25);
    }

    std::vector<float> Render(double seconds) {
        std::vector<float> out(Frames(seconds));
        // A non-fatal check, as a function that returns a value can't use ASSERT. The buffer
        // starts as zeros.
        EXPECT_TRUE(audio.RenderLoopback(out.data(), static_cast<int>(out.size())));
        return out;
    }

    // The default 1.6 s outlasts the 1.5 s that effects are allowed, so one call's sound doesn't
    // run into the next. With a shorter time the tail stays in the voice and is heard in the
    // following render.
    std::vector<float> Play(const std::string& name, float volume = 1, float pitch = 1, double seconds = 1.6) {
        EXPECT_TRUE(audio.PlayEffect(name, volume, pitch));
        return Render(seconds);
    }

    // A plain tone written to a temporary WAV, for music whose length the test controls.
    fs::path ToneFile(const fs::path& dir, double seconds) {
        fs::path file = dir / "Tone.wav";
        audiotest::WavSpec spec;
        spec.data = audiotest::Pcm16(audiotest::SineSamples(440, seconds, 0.5));
        audiotest::WriteFile(file, audiotest::BuildWav(spec));
        return file;
    }

    // Outlives the locals of a test body, so a TempDir is deleted before the audio that loaded
    // files from it.
    AudioSystem audio;
};

}  // namespace

TEST_F(LoopbackAudio, EveryGameEffectIsLoadedAndAudible) {
    EXPECT_EQ(audio.output(), AudioOutput::Loopback);
    for (const std::string& name : audiotest::GameEffectNames()) {
        ASSERT_TRUE(audio.HasEffect(name)) << name;
        const std::vector<float> out = Play(name);
        // The level is averaged only up to the last audible sample. Over the whole 1.6 s, a 0.3 s
        // sound would read at about 0.43 of its real level. A silent effect gives end 0 and level
        // 0, and fails.
        const std::size_t end = audiotest::LastAudible(out);
        EXPECT_GT(audiotest::Rms(out, 0, end), AUDIBLE) << name << " is too quiet";
        // This can fail only because the render is longer than the limit: 70560 frames against
        // 66150.
        EXPECT_LE(end, Frames(1.5)) << name << " is still sounding after 1.5 s";
    }
}

TEST_F(LoopbackAudio, EffectsSoundDifferentFromEachOther) {
    const auto& names = audiotest::GameEffectNames();
    std::vector<std::vector<double>> pictures;
    // 130 windows, 512 samples apart, reach sample 67072, about 1.52 s, which covers the longest
    // effect allowed.
    for (const std::string& name : names) pictures.push_back(audiotest::Spectrogram(Play(name), 130));
    for (std::size_t a = 0; a < names.size(); ++a) {
        // Starting at a + 1 compares each pair once and no effect with itself, which would score
        // 1.
        for (std::size_t b = a + 1; b < names.size(); ++b) {
            EXPECT_LT(audiotest::CosineSimilarity(pictures[a], pictures[b]), 0.85)
                << names[a] << " and " << names[b] << " sound alike";
        }
    }
}

TEST_F(LoopbackAudio, VolumesScaleTheAmplitude) {
    struct Case {
        float effectVolume, masterVolume;
        double expectedRatio;
    };
    // Effect and master volume multiply, so 0.5 and 0.5 give 0.25. The last case asks for volume 2
    // and expects the level of 1, so effect volume is capped rather than boosted.
    const Case cases[] = {{0.5f, 1, 0.5}, {1, 0.5f, 0.5}, {0.5f, 0.5f, 0.25}, {0, 1, 0}, {2, 1, 1}};
    for (const char* name : {"Jump", "Woosh", "Win"}) {
        const double full = audiotest::Rms(Play(name));
        for (const Case& c : cases) {
            audio.setMasterVolume(c.masterVolume);
            const double rms = audiotest::Rms(Play(name, c.effectVolume));
            EXPECT_NEAR(rms / full, c.expectedRatio, 0.01)
                << name << " at volume " << c.effectVolume << ", master " << c.masterVolume;
        }
        // The baseline of the next effect must be taken at full master volume. The last case
        // happens to leave it at 1; this line keeps that true if the cases are reordered.
        audio.setMasterVolume(1);
    }
}

TEST_F(LoopbackAudio, PitchTwoDoublesTheFrequencyAndHalvesTheLength) {
    for (const char* name : {"UIPop", "GateTaken", "GPS", "Shape", "Death"}) {
        const std::vector<float> normal = Play(name, 1, 1);
        const std::vector<float> high = Play(name, 1, 2);
        // Compare the same stretch of the sound: 20..100 ms in, which pitch 2 plays at 10..50 ms.
        const double rateNormal = audiotest::ZeroCrossingRate(normal, Frames(0.02), Frames(0.1));
        // The window is halved along with the time scale, so both rates cover the same cycles.
        // Rates are per sample: a 500 Hz tone gives about 0.023, and 0.045 at pitch 2.
        const double rateHigh = audiotest::ZeroCrossingRate(high, Frames(0.01), Frames(0.05));
        EXPECT_NEAR(rateHigh / rateNormal, 2.0, 0.2) << name;
        const double lengthRatio = static_cast<double>(audiotest::LastAudible(high)) / audiotest::LastAudible(normal);
        EXPECT_NEAR(lengthRatio, 0.5, 0.05) << name;
    }
}

TEST_F(LoopbackAudio, AMissingEffectReturnsFalseAndIsLoggedOnce) {
    LogCapture log;
    EXPECT_FALSE(audio.HasEffect("NoSuchEffect"));
    EXPECT_FALSE(audio.PlayEffect("NoSuchEffect"));
    EXPECT_FALSE(audio.PlayEffect("NoSuchEffect"));
    // Two refused plays leave one line, and HasEffect adds none.
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "NoSuchEffect"), 1);
    EXPECT_FALSE(audio.PlayEffect("jump")) << "names are case-sensitive";
    EXPECT_LT(audiotest::Rms(Render(0.1)), QUIET);
}

TEST_F(LoopbackAudio, WhenAllVoicesAreBusyTheOldestIsCut) {
    AudioSystem::Options fourVoices;
    fourVoices.voices = 4;
    // Reopens the system that SetUp already started; the voice count below proves that the new
    // options took effect.
    Start(fourVoices);
    ASSERT_EQ(audio.VoiceCount(), 4);
    // The oldest voice plays the wind; three more long sounds play at volume 0 beside it.
    ASSERT_TRUE(audio.PlayEffect("Wind"));
    // A voice at volume 0 still counts as busy. The pool is therefore full while the wind is the
    // only thing to be heard.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(audio.PlayEffect("Nuke", 0));
    EXPECT_EQ(audio.PlayingVoices(), 4);
    EXPECT_GT(audiotest::Rms(Render(0.3), Frames(0.2)), AUDIBLE);
    // A fifth sound must take the wind's voice, not one of the newer silent ones.
    ASSERT_TRUE(audio.PlayEffect("Nuke", 0));
    EXPECT_EQ(audio.PlayingVoices(), 4);
    // The first 10 ms are left out to give the cut sound room to die away. Had a newer voice been
    // taken, the wind would still be heard here.
    EXPECT_LT(audiotest::Rms(Render(0.1), Frames(0.01)), QUIET);
}

TEST_F(LoopbackAudio, SwitchingEffectsOffSilencesThemButNamesStillCount) {
    ASSERT_TRUE(audio.PlayEffect("Wind"));
    EXPECT_GT(audiotest::Rms(Render(0.3), Frames(0.2)), AUDIBLE);
    audio.setEffectsEnabled(false);
    // Switching off must also stop the effect that is already sounding, not just block later ones.
    EXPECT_LT(audiotest::Rms(Render(0.1), Frames(0.01)), QUIET);
    // The return value says whether the name is known, not whether anything is heard, so callers
    // get the same answer with effects off.
    EXPECT_TRUE(audio.PlayEffect("Jump"));
    EXPECT_FALSE(audio.PlayEffect("NoSuchEffect"));
    EXPECT_LT(audiotest::Rms(Render(0.2)), QUIET);
    audio.setEffectsEnabled(true);
    EXPECT_GT(audiotest::Rms(Play("Jump", 1, 1, 0.1)), AUDIBLE);
}

TEST_F(LoopbackAudio, AnEffectPlayedBeforeItsFirstDecodeIsHeardAtOnce) {
    // Decoding waits for the first play. SetUp has loaded every effect by now, yet none is
    // decoded.
    EXPECT_EQ(audio.DecodedEffectCount(), 0) << "loading only checks the files";
    const std::vector<float> out = Play("Jump", 1, 1, 0.1);
    EXPECT_GT(audiotest::Rms(out, 0, Frames(0.05)), AUDIBLE) << "heard from its first samples";
    EXPECT_EQ(audio.DecodedEffectCount(), 1);
    Play("Jump", 1, 1, 0.05);
    EXPECT_EQ(audio.DecodedEffectCount(), 1) << "decoded once";
}

TEST_F(LoopbackAudio, AnEffectWhoseFileBreaksAfterLoadingStaysSilentAndIsNamed) {
    TempDir dir;
    audiotest::WavSpec good;
    good.data = audiotest::Pcm16(audiotest::SineSamples(600, 0.2, 0.5));
    audiotest::WriteFile(dir.path / "Late.wav", audiotest::BuildWav(good));
    ASSERT_TRUE(audio.LoadEffect("Late", dir.path / "Late.wav"));
    // The file was valid when LoadEffect accepted it. Four bytes now stand in its place, so the
    // trouble appears only when the first play decodes it.
    audiotest::WriteFile(dir.path / "Late.wav", {'R', 'I', 'F', 'F'});
    LogCapture log;
    EXPECT_TRUE(audio.PlayEffect("Late"));
    EXPECT_TRUE(audio.PlayEffect("Late"));
    EXPECT_LT(audiotest::Rms(Render(0.1)), QUIET);
    // One line for two plays: the failure is remembered rather than reported on each attempt.
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "Late.wav"), 1);
}

TEST_F(LoopbackAudio, MalformedFilesAreSkippedAndNamed) {
    TempDir dir;
    audiotest::WavSpec good;
    good.data = audiotest::Pcm16(audiotest::SineSamples(600, 0.2, 0.5));
    audiotest::WriteFile(dir.path / "Good.wav", audiotest::BuildWav(good));
    audiotest::WriteFile(dir.path / "Garbage.wav", std::vector<std::uint8_t>(100, 0x5A));
    audiotest::WavSpec cut = good;
    // The cut comes off the end after the sizes are written, so the header promises 1000 bytes
    // more than the file holds.
    cut.cutBytes = 1000;
    audiotest::WriteFile(dir.path / "Cut.wav", audiotest::BuildWav(cut));
    audiotest::WriteFile(dir.path / "Notes.txt", {'h', 'i'});
    // A folder whose name ends like a sound file must not be counted.
    fs::create_directory(dir.path / "Folder.wav");

    LogCapture log;
    EXPECT_EQ(audio.LoadEffects(dir.path), 1);
    EXPECT_TRUE(audio.HasEffect("Good"));
    EXPECT_FALSE(audio.HasEffect("Garbage"));
    EXPECT_FALSE(audio.HasEffect("Cut"));
    EXPECT_FALSE(audio.HasEffect("Notes"));
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "Garbage.wav"), 1);
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "Cut.wav"), 1);
    EXPECT_GT(audiotest::Rms(Play("Good", 1, 1, 0.1)), AUDIBLE);
}

TEST_F(LoopbackAudio, ReloadingAnEffectWhileItPlaysReplacesIt) {
    TempDir dir;
    audiotest::WavSpec tone;
    tone.data = audiotest::Pcm16(audiotest::SineSamples(600, 1.0, 0.5));
    audiotest::WriteFile(dir.path / "Jump.wav", audiotest::BuildWav(tone));
    ASSERT_TRUE(audio.PlayEffect("Jump"));
    // Gets the old sound under way, so that the reload meets a voice in use.
    Render(0.05);
    ASSERT_TRUE(audio.LoadEffect("Jump", dir.path / "Jump.wav")) << "the playing sound must not block the swap";
    const std::vector<float> replaced = Play("Jump", 1, 1, 0.5);
    // A tone crosses zero twice per cycle, hence the division by 2. At 600 Hz the 0.4 s window has
    // 480 crossings in 17640 samples, and 480 / 17640 * 44100 / 2 is 600.
    const double hz = audiotest::ZeroCrossingRate(replaced, Frames(0.1), Frames(0.5)) * RATE / 2;
    EXPECT_NEAR(hz, 600, 10) << "the new 600 Hz tone is heard";
}

TEST_F(LoopbackAudio, AMissingFolderLoadsNothingAndSaysSo) {
    LogCapture log;
    EXPECT_EQ(audio.LoadEffects("/nonexistent/rh/Effects"), 0);
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "/nonexistent/rh/Effects"), 1);
    EXPECT_TRUE(audio.HasEffect("Jump")) << "effects already loaded stay";
}

TEST_F(LoopbackAudio, MusicPausesResumesAndStops) {
    ASSERT_TRUE(audio.PlayMusic("Music"));
    EXPECT_TRUE(audio.IsMusicPlaying());
    EXPECT_GT(audiotest::Rms(Render(0.5)), AUDIBLE);

    // One change to the music and what must follow. The flag is the expected answer of
    // IsMusicPlaying as well as of the rendered sound.
    struct Step {
        const char* what;
        void (*act)(AudioSystem&);
        bool audible;
    };
    // The order matters, as each step starts from the state the previous one left. Resuming while
    // switched off stays silent, and switching on brings back paused or muted music but not
    // stopped music.
    const Step steps[] = {
        {"paused", [](AudioSystem& a) { a.PauseMusic(); }, false},
        {"resumed", [](AudioSystem& a) { a.ResumeMusic(); }, true},
        {"switched off", [](AudioSystem& a) { a.setMusicEnabled(false); }, false},
        {"resumed while off", [](AudioSystem& a) { a.ResumeMusic(); }, false},
        {"switched on", [](AudioSystem& a) { a.setMusicEnabled(true); }, true},
        {"stopped", [](AudioSystem& a) { a.StopMusic(); }, false},
        {"resumed after stop", [](AudioSystem& a) { a.ResumeMusic(); }, false},
        {"switched off and on after stop", [](AudioSystem& a) { a.setMusicEnabled(false); a.setMusicEnabled(true); }, false},
        {"played again", [](AudioSystem& a) { a.PlayMusic("Music"); }, true},
    };
    for (const Step& s : steps) {
        s.act(audio);
        EXPECT_EQ(audio.IsMusicPlaying(), s.audible) << s.what;
        // Skips the first 50 ms, so that the change has settled before the level is taken.
        const double rms = audiotest::Rms(Render(0.3), Frames(0.05));
        if (s.audible) {
            EXPECT_GT(rms, AUDIBLE) << s.what;
        } else {
            EXPECT_LT(rms, QUIET) << s.what;
        }
    }
}

TEST_F(LoopbackAudio, MusicLoopsOnlyWhenAsked) {
    TempDir dir;
    const fs::path tone = ToneFile(dir.path, 0.25);
    ASSERT_TRUE(audio.PlayMusic(tone.string(), false));
    EXPECT_GT(audiotest::Rms(Render(0.2)), AUDIBLE);
    // The first render used 0.2 s of the 0.25 s tone. The last 0.05 s falls in the skipped part,
    // so the rest must be silent.
    EXPECT_LT(audiotest::Rms(Render(0.3), Frames(0.1)), QUIET);
    EXPECT_FALSE(audio.IsMusicPlaying());

    ASSERT_TRUE(audio.PlayMusic(tone.string(), true));
    // Four full passes of the tone; sound after this can come only from looping.
    Render(1.0);
    EXPECT_GT(audiotest::Rms(Render(0.3)), AUDIBLE);
    EXPECT_TRUE(audio.IsMusicPlaying());
}

TEST_F(LoopbackAudio, MusicVolumeAndMasterVolumeScaleTheMusic) {
    TempDir dir;
    const fs::path tone = ToneFile(dir.path, 0.5);
    // Relies on music looping by default: the three renders take 0.6 s from a 0.5 s tone. At 440
    // Hz that is 220 whole cycles, so the seam doesn't disturb the level.
    ASSERT_TRUE(audio.PlayMusic(tone.string()));
    const double full = audiotest::Rms(Render(0.2), Frames(0.05));
    audio.setMusicVolume(0.5f);
    EXPECT_NEAR(audiotest::Rms(Render(0.2), Frames(0.05)) / full, 0.5, 0.01);
    audio.setMasterVolume(0.5f);
    EXPECT_NEAR(audiotest::Rms(Render(0.2), Frames(0.05)) / full, 0.25, 0.01);
    // Each getter returns its own setting, not the product of 0.25 that is heard.
    EXPECT_FLOAT_EQ(audio.musicVolume(), 0.5f);
    EXPECT_FLOAT_EQ(audio.masterVolume(), 0.5f);
}

TEST_F(LoopbackAudio, MissingOrMalformedMusicIsRefused) {
    TempDir dir;
    audiotest::WriteFile(dir.path / "Broken.wav", {'R', 'I', 'F', 'F'});
    LogCapture log;
    EXPECT_FALSE(audio.PlayMusic("NoSuchTrack"));
    EXPECT_FALSE(audio.PlayMusic((dir.path / "Broken.wav").string()));
    EXPECT_FALSE(audio.PlayMusic((dir.path / "Absent.wav").string()));
    EXPECT_FALSE(audio.PreloadMusic("NoSuchTrack"));
    EXPECT_FALSE(audio.PreloadMusic((dir.path / "Broken.wav").string()));
    // Five refusals give five lines, although two of the names are tried twice; effects are
    // reported once per name instead.
    EXPECT_EQ(log.Count(LogLevel::Error), 5);
    EXPECT_FALSE(audio.IsMusicPlaying());
}

// A track decoded ahead (while the window opens) is silent until played, then heard at once.
TEST_F(LoopbackAudio, PreloadedMusicWaitsSilentlyAndStartsAtOnce) {
    ASSERT_TRUE(audio.PreloadMusic("Music"));
    EXPECT_FALSE(audio.IsMusicPlaying());
    EXPECT_LT(audiotest::Rms(Render(0.2)), QUIET);
    ASSERT_TRUE(audio.PlayMusic("Music"));
    EXPECT_GT(audiotest::Rms(Render(0.2)), AUDIBLE);
}

// The music is decoded a block at a time as it plays: what is heard is what the whole file,
// decoded at once and played as one sound, sounds like, across every block and back from its
// end to its start. The game's track (Ogg Vorbis, many blocks long) and a tone shorter than one
// block (a WAV, so it loops several times within a block).
TEST_F(LoopbackAudio, StreamedMusicPlaysTheSamplesOfTheWholeDecodeAndLoopsSeamlessly) {
    TempDir dir;
    const fs::path tracks[] = {audiotest::GeneratedMusicDir() / "Music.ogg", ToneFile(dir.path, 0.25)};
    for (const fs::path& track : tracks) {
        SCOPED_TRACE(track.filename().string());
        std::string error;
        const auto whole = SoundFile::Read(track, error);
        ASSERT_TRUE(whole) << error;
        ASSERT_EQ(whole->sampleRate, RATE);
        const std::size_t length = whole->Frames();

        ASSERT_TRUE(audio.LoadEffect("Whole", track));
        ASSERT_TRUE(audio.PlayEffect("Whole"));
        std::vector<float> once(length);
        ASSERT_TRUE(audio.RenderLoopback(once.data(), static_cast<int>(once.size())));
        ASSERT_GT(audiotest::Rms(once), AUDIBLE);

        ASSERT_TRUE(audio.PlayMusic(track.string(), true));
        const std::size_t played = 3 * length + Frames(0.5);
        std::vector<float> streamed(played);
        ASSERT_TRUE(audio.RenderLoopback(streamed.data(), static_cast<int>(streamed.size())));
        audio.StopMusic();
        std::size_t differing = 0, first = played;
        for (std::size_t i = 0; i < played; ++i) {
            if (std::abs(streamed[i] - once[i % length]) > 1e-6f) {
                ++differing;
                first = std::min(first, i);
            }
        }
        EXPECT_EQ(differing, 0u) << "first at frame " << first << " of " << length << " a loop";
    }
}

// A page's audio before the first touch: what is asked for meanwhile is dropped, not played in a
// burst when the sound starts; the music chosen meanwhile starts then.
TEST(DeferredAudio, EffectsAskedForBeforeTheOutputOpensAreDroppedAndTheMusicStarts) {
    AudioSystem audio;
    AudioSystem::Options options;
    options.musicDir = audiotest::GeneratedMusicDir();
    audio.InitDeferred(options);
    EXPECT_EQ(audio.output(), AudioOutput::Silent);
    ASSERT_EQ(audio.LoadEffects(audiotest::GeneratedEffectsDir()), 25);
    for (int i = 0; i < 13; ++i) EXPECT_TRUE(audio.PlayEffect("Woosh"));
    ASSERT_TRUE(audio.PlayMusic("Music"));
    EXPECT_EQ(audio.DecodedEffectCount(), 0);

    ASSERT_TRUE(audio.OpenDeferred(RATE));
    EXPECT_EQ(audio.output(), AudioOutput::Loopback);
    EXPECT_EQ(audio.PlayingVoices(), 0) << "no effect asked for before is played late";
    EXPECT_TRUE(audio.IsMusicPlaying());
    std::vector<float> out(Frames(0.3));
    ASSERT_TRUE(audio.RenderLoopback(out.data(), static_cast<int>(out.size())));
    EXPECT_GT(audiotest::Rms(out), AUDIBLE) << "the music is heard";
    EXPECT_TRUE(audio.PlayEffect("Woosh"));
    EXPECT_EQ(audio.PlayingVoices(), 1) << "effects play from then on";
    EXPECT_TRUE(audio.OpenDeferred(RATE)) << "a second call changes nothing";
    EXPECT_EQ(audio.PlayingVoices(), 1);
}

TEST_F(LoopbackAudio, ShutdownIsSafeTwiceAndLeavesNoOps) {
    ASSERT_TRUE(audio.PlayEffect("Wind"));
    ASSERT_TRUE(audio.PlayMusic("Music"));
    audio.Shutdown();
    audio.Shutdown();
    EXPECT_EQ(audio.output(), AudioOutput::None);
    EXPECT_FALSE(audio.HasEffect("Wind"));
    EXPECT_FALSE(audio.IsMusicPlaying());
    // Filled with ones so that a refused render which clears the buffer can be told from one that
    // leaves it untouched.
    std::vector<float> out(64, 1.0f);
    EXPECT_FALSE(audio.RenderLoopback(out.data(), 64));
    EXPECT_EQ(audiotest::Peak(out), 0.0);
}

TEST(SilentAudio, WithoutADeviceEveryCallIsANoOpThatStillAnswers) {
    LogCapture log;
    AudioSystem audio;
    // False means that no device opened, not that the object is unusable: it goes on in Silent
    // mode.
    EXPECT_FALSE(audio.Init({.deviceName = "rh-no-such-device", .musicDir = audiotest::GeneratedMusicDir()}));
    EXPECT_EQ(audio.output(), AudioOutput::Silent);
    EXPECT_FALSE(audio.IsAudible());
    EXPECT_EQ(audio.LoadEffects(audiotest::GeneratedEffectsDir()), 25);
    EXPECT_TRUE(audio.HasEffect("Jump"));
    for (int i = 0; i < 50; ++i) EXPECT_TRUE(audio.PlayEffect("Jump", 0.8f, 1.2f));
    // Fifty accepted plays occupy no voice, so a silent run can't fill the pool.
    EXPECT_EQ(audio.PlayingVoices(), 0);
    EXPECT_EQ(audio.DecodedEffectCount(), 0) << "nothing is decoded without a device";
    EXPECT_TRUE(audio.PlayMusic("Music"));
    // Without a device this follows the calls made, so game logic that asks about music behaves as
    // usual.
    EXPECT_TRUE(audio.IsMusicPlaying());
    audio.PauseMusic();
    EXPECT_FALSE(audio.IsMusicPlaying());
    audio.setMasterVolume(0.3f);
    audio.setMusicEnabled(false);
    audio.setEffectsEnabled(false);
    std::vector<float> out(16, 1.0f);
    EXPECT_FALSE(audio.RenderLoopback(out.data(), 16));
    EXPECT_EQ(audiotest::Peak(out), 0.0);
    // The capture began before Init, so this one line covers start-up and all the calls since.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "one line says the game runs silent";
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "silent"), 1);

    EXPECT_FALSE(audio.PlayEffect("NoSuchEffect"));
    EXPECT_FALSE(audio.PlayMusic("NoSuchTrack"));
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    audio.Shutdown();
    audio.Shutdown();
}

TEST(SilentAudio, ARunWithoutSoundAsksForNoDeviceAndStillAnswers) {
    LogCapture log;
    AudioSystem audio;
    AudioSystem::Options options;
    options.musicDir = audiotest::GeneratedMusicDir();
    audio.InitSilent(options);
    EXPECT_EQ(audio.output(), AudioOutput::Silent);
    EXPECT_EQ(audio.LoadEffects(audiotest::GeneratedEffectsDir()), 25);
    EXPECT_TRUE(audio.PlayEffect("Jump"));
    EXPECT_EQ(audio.DecodedEffectCount(), 0);
    EXPECT_TRUE(audio.PlayMusic("Music"));
    EXPECT_TRUE(audio.IsMusicPlaying());
    // This is the difference from a failed Init, which ends in the same Silent state but warns.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << "no device was asked for: nothing went wrong";
}

TEST(SilentAudio, TheNullOutputCountsAsNoDevice) {
    const char* drivers = std::getenv("ALSOFT_DRIVERS");
    // OpenAL Soft's null driver opens successfully but plays nowhere. The test only reads the
    // variable, so it has to be set for the whole run.
    if (!drivers || std::string(drivers) != "null") GTEST_SKIP() << "needs ALSOFT_DRIVERS=null";
    LogCapture log;
    AudioSystem audio;
    EXPECT_FALSE(audio.Init());
    EXPECT_EQ(audio.output(), AudioOutput::Silent);
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "silent"), 1);
}

TEST(SilentAudio, CallsBeforeInitAreHarmless) {
    AudioSystem audio;
    // None means never opened or shut down, as opposed to Silent, which accepts effects and
    // answers for them.
    EXPECT_EQ(audio.output(), AudioOutput::None);
    EXPECT_FALSE(audio.PlayEffect("Jump"));
    audio.StopEffects();
    audio.PauseMusic();
    audio.StopMusic();
    EXPECT_FALSE(audio.IsMusicPlaying());
    audio.Shutdown();
}

TEST(AudioSettings, SurviveReinitialisation) {
    AudioSystem audio;
    audio.setMasterVolume(0.25f);
    audio.setMusicVolume(1.5f);
    audio.setEffectsEnabled(false);
    // The settings are made before opening on purpose: opening must apply them, not reset them to
    // defaults.
    ASSERT_TRUE(audio.InitLoopback(RATE));
    EXPECT_FLOAT_EQ(audio.masterVolume(), 0.25f);
    EXPECT_FLOAT_EQ(audio.musicVolume(), 1.0f) << "clamped to 1";
    EXPECT_FALSE(audio.effectsEnabled());
}
