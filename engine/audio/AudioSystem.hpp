// The game's sound: one-shot effects by name on a small pool of voices, and one music channel.
// Without an audio device it runs silent: every call stays valid and cheap, and still reports
// honestly (an unknown effect is still an error). Not thread-safe: use it from the main thread,
// and keep at most one initialised at a time (OpenAL has one current context per process).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

enum class AudioOutput {
    None,      // not initialised, or shut down
    Silent,    // no usable device: nothing is heard, calls are no-ops
    Device,    // the system's output device
    Loopback,  // mixed into memory by RenderLoopback (tests, offline rendering)
};

class AudioSystem {
public:
    struct Options {
        int voices = 16;                 // effects heard at once; a new one cuts the oldest when all are busy
        std::string deviceName;          // empty: the system's default output
        std::filesystem::path musicDir;  // where PlayMusic finds a bare name ("Music" -> musicDir/Music.ogg or .wav)
    };

    AudioSystem();
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Opens the output device. Without one, or when it plays nothing (OpenAL's null output), the
    // system runs silent, says so in one log line and returns false. Re-initialising starts afresh:
    // effects and music must be loaded again; volumes and switches are kept.
    bool Init(const Options& options);
    bool Init() { return Init(Options{}); }
    // A run with no sound at all (headless): silent from the start, without asking the system for
    // a device (opening one starts the sound server's client: milliseconds a headless start need not pay).
    void InitSilent(const Options& options);
    // Silent for now, with a device to come: a browser lets a page make sound only after the
    // player's first touch, and a page that asks earlier gets a stopped context and a console
    // warning. OpenDeferred then opens the device: the effects loaded meanwhile carry over, the
    // music chosen meanwhile starts, and the effects asked for meanwhile are not played late.
    // Returns whether the system is audible (false, silent, when no device opens). A sample rate
    // opens the loopback mixer instead of the device (tests).
    void InitDeferred(const Options& options);
    bool OpenDeferred(int loopbackRate = 0);
    // Mixes into memory instead of a device: mono float samples at `sampleRate`, read with
    // RenderLoopback. Returns false (and runs silent) when OpenAL cannot do it.
    bool InitLoopback(int sampleRate, const Options& options);
    bool InitLoopback(int sampleRate) { return InitLoopback(sampleRate, Options{}); }
    // Writes the next `frames` mixed samples to `out`. Outside loopback mode writes silence and returns false.
    bool RenderLoopback(float* out, int frames);
    // Stops everything and releases the device; safe to call more than once.
    void Shutdown();

    AudioOutput output() const;
    bool IsAudible() const;  // a device or the loopback is mixing

    // Loads every .ogg (Ogg Vorbis) and .wav in `dir` as an effect named after the file's stem;
    // returns how many loaded. Files that are neither are skipped with an error naming them. Loading only checks a
    // file: its samples are decoded on its first play on a mixing output (never without one).
    int LoadEffects(const std::filesystem::path& dir);
    bool LoadEffect(const std::string& name, const std::filesystem::path& file);
    bool HasEffect(std::string_view name) const;
    int EffectCount() const;
    int DecodedEffectCount() const;  // effects decoded and uploaded so far

    // Plays a loaded effect once. `volume` 1 = as recorded (0..1), `pitch` 1 = as recorded
    // (0.0625..16; 2 = an octave up and twice as fast). Returns false, and logs the first time,
    // for an unknown name; true otherwise, also when silent or with effects switched off.
    bool PlayEffect(std::string_view name, float volume = 1.0f, float pitch = 1.0f);
    void StopEffects();
    int VoiceCount() const;
    int PlayingVoices() const;

    float masterVolume() const;
    void setMasterVolume(float volume);  // 0..1, scales effects and music
    bool effectsEnabled() const;
    void setEffectsEnabled(bool enabled);  // switching off also stops the effects playing

    // Plays a sound file (Ogg Vorbis or WAV), or a bare name looked up in Options::musicDir,
    // replacing the current music, streamed. Returns false, with a log line, when there is no such file or
    // it is neither.
    bool PlayMusic(std::string_view fileOrName, bool loop = true);
    // Readies a track ahead of its first PlayMusic (which then starts it at once); false, with a
    // log line, when it is missing or unreadable.
    bool PreloadMusic(std::string_view fileOrName);
    // The music is decoded as it plays, a fraction of a second ahead: call this once a frame to
    // keep it fed (the loopback mixer feeds it itself as it renders).
    void StreamMusic();
    void PauseMusic();
    void ResumeMusic();
    void StopMusic();
    // Music is playing: chosen, not paused, switched on (and, when audible, not yet at its end).
    bool IsMusicPlaying() const;
    bool musicEnabled() const;
    void setMusicEnabled(bool enabled);  // switching off pauses; switching on again resumes
    float musicVolume() const;
    void setMusicVolume(float volume);   // 0..1

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace engine
