#include "engine/audio/AudioSystem.hpp"

#include <AL/al.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <system_error>
#include <vector>

#include "engine/audio/AudioDevice.hpp"
#include "engine/audio/SoundFile.hpp"
#include "engine/log/Log.hpp"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr float MIN_PITCH = 0.0625f;
constexpr float MAX_PITCH = 16.0f;

// NaN and infinity become 0, so a bad volume is silent; 1.5 becomes 1.
float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
// A pitch that is not finite plays as recorded, while 0 is raised to 0.0625.
float ClampPitch(float p) { return std::isfinite(p) ? std::clamp(p, MIN_PITCH, MAX_PITCH) : 1.0f; }

bool IsSoundFile(const fs::directory_entry& entry) {
    std::error_code ec;
    return entry.is_regular_file(ec) && SoundFile::HasSoundExtension(entry.path());
}

// Uploads a decoded sound into a new OpenAL buffer; 0 when OpenAL refuses it.
ALuint Upload(const PcmSound& sound) {
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return 0;
    alBufferData(buffer, sound.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, sound.samples.data(),
                 static_cast<ALsizei>(sound.samples.size() * sizeof(std::int16_t)), sound.sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    return buffer;
}

ALint SourceState(ALuint source) {
    ALint state = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

// An effect is checked when loaded and decoded when first played on a mixing output: a run
// without a device never decodes one, and a start does not wait for sounds it may never play.
struct Effect {
    fs::path file;
    ALuint buffer = 0;
    bool refused = false;  // decoding or uploading failed at the first play: stays silent
};

struct Voice {
    ALuint source = 0;
    std::uint64_t startedAt = 0;  // play order, to find the oldest
};

// The music is streamed: a few short buffers queued on its source, each filled again from the
// decoder once played. Their lead (1.5 s at 44.1 kHz) outlasts the longest frames the game has
// (a level being built, a first launch's shader compiles); a longer stall only pauses the music.
constexpr std::size_t kMusicBuffers = 4;
constexpr std::size_t kMusicBufferFrames = 16384;

struct Music {
    ALuint source = 0;
    std::array<ALuint, kMusicBuffers> buffers{};
    std::unique_ptr<SoundStream> stream;  // of `file`, when it can be heard
    std::vector<std::int16_t> block;      // one buffer's samples on their way to OpenAL
    fs::path file;
    bool chosen = false;  // PlayMusic was called and StopMusic was not
    bool paused = false;
    bool loop = true;
};

}  // namespace

struct AudioSystem::Impl {
    AudioOutput output = AudioOutput::None;
    AudioDevice device;
    Options options;
    std::vector<Voice> voices;
    std::uint64_t playCount = 0;
    std::map<std::string, Effect, std::less<>> effects;
    int decodedEffects = 0;
    std::set<std::string, std::less<>> reportedMissing;
    Music music;
    float masterVolume = 1.0f;
    float musicVolume = 1.0f;
    bool effectsEnabled = true;
    bool musicEnabled = true;
    bool deferred = false;  // silent until OpenDeferred

    bool Audible() const { return output == AudioOutput::Device || output == AudioOutput::Loopback; }

    // Takes the device's error text, empty for success, and settles the mode. On failure it closes
    // the device and empties the pool, so the system is left silent but usable.
    bool Start(const std::string& failure, AudioOutput mode) {
        if (failure.empty() && CreateSources()) {
            output = mode;
            Log::Info("Audio: mixing on '{}' with {} voices", device.name(), voices.size());
            return true;
        }
        device.Close();
        voices.clear();
        output = AudioOutput::Silent;
        Log::Warning("Audio: {}; the game runs silent", failure.empty() ? "cannot create sound sources" : failure);
        return false;
    }

    bool CreateSources() {
        alDistanceModel(AL_NONE);  // effects and music are heard as played, wherever they come from
        alListenerf(AL_GAIN, masterVolume);
        alGetError();
        for (int i = 0; i < std::max(options.voices, 1); ++i) {
            Voice v;
            alGenSources(1, &v.source);
            if (alGetError() != AL_NO_ERROR) break;  // a device may offer fewer sources: use what there is
            alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
            voices.push_back(v);
        }
        alGenSources(1, &music.source);
        if (alGetError() != AL_NO_ERROR) music.source = 0;
        if (music.source) alGenBuffers(static_cast<ALsizei>(kMusicBuffers), music.buffers.data());
        if (music.source && alGetError() != AL_NO_ERROR) {
            alDeleteSources(1, &music.source);
            music.source = 0;
            music.buffers.fill(0);
        }
        if (music.source) alSourcei(music.source, AL_SOURCE_RELATIVE, AL_TRUE);
        return !voices.empty();
    }

    // Takes the first idle voice in pool order, otherwise the one started longest ago. With all
    // voices busy and startedAt at 7, 5 and 9, the second is cut. The pool must not be empty,
    // which Start ensures before the output becomes audible.
    Voice& PickVoice() {
        for (Voice& v : voices) {
            const ALint state = SourceState(v.source);
            if (state != AL_PLAYING && state != AL_PAUSED) return v;
        }
        return *std::min_element(voices.begin(), voices.end(),
                                 [](const Voice& a, const Voice& b) { return a.startedAt < b.startedAt; });
    }

    // Stops and detaches every voice playing `buffer`, so the buffer may be deleted.
    void ReleaseBuffer(ALuint buffer) {
        for (Voice& v : voices) {
            ALint current = 0;
            alGetSourcei(v.source, AL_BUFFER, &current);
            if (static_cast<ALuint>(current) == buffer) {
                alSourceStop(v.source);
                // OpenAL refuses to delete a buffer that is still attached to a source, so
                // stopping alone is not enough.
                alSourcei(v.source, AL_BUFFER, 0);
            }
        }
    }

    // Fills `buffer` with the music's next samples (from its start again at its end, when it
    // loops); false when there are none left.
    bool FillMusicBuffer(ALuint buffer) {
        SoundStream& stream = *music.stream;
        const std::size_t channels = static_cast<std::size_t>(stream.channels());
        music.block.resize(kMusicBufferFrames * channels);
        std::size_t frames = 0;
        bool rewound = false;
        while (frames < kMusicBufferFrames) {
            const std::size_t got = stream.Read(music.block.data() + frames * channels, kMusicBufferFrames - frames);
            frames += got;
            if (got > 0) rewound = false;
            if (frames == kMusicBufferFrames) break;
            if (!music.loop || rewound) break;  // at its end, or a stream with nothing in it
            stream.Rewind();
            rewound = true;
        }
        if (frames == 0) return false;
        alGetError();
        alBufferData(buffer, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, music.block.data(),
                     static_cast<ALsizei>(frames * channels * sizeof(std::int16_t)), stream.sampleRate());
        return alGetError() == AL_NO_ERROR;
    }

    // Puts the music on its source from its start: every buffer filled and queued.
    void CueMusic() {
        if (!Audible() || !music.source || !music.stream) return;
        alSourceStop(music.source);
        alSourcei(music.source, AL_BUFFER, 0);  // unqueues them all
        alSourcei(music.source, AL_LOOPING, AL_FALSE);  // the stream loops, not the queue
        alSourcef(music.source, AL_GAIN, musicVolume);
        alGetError();
        music.stream->Rewind();
        for (ALuint buffer : music.buffers) {
            if (!FillMusicBuffer(buffer)) break;
            alSourceQueueBuffers(music.source, 1, &buffer);
        }
        alSourceRewind(music.source);  // in the initial state, until played
    }

    // Fills the buffers the source has played and queues them again; a source that ran dry
    // (the game stalled longer than the queue lasts) plays on from where it stopped.
    void StreamMusic() {
        if (!Audible() || !music.source || !music.stream || !music.chosen) return;
        ALint processed = 0;
        alGetSourcei(music.source, AL_BUFFERS_PROCESSED, &processed);
        for (ALint i = 0; i < processed; ++i) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(music.source, 1, &buffer);
            if (FillMusicBuffer(buffer)) alSourceQueueBuffers(music.source, 1, &buffer);
        }
        ALint queued = 0;
        alGetSourcei(music.source, AL_BUFFERS_QUEUED, &queued);
        if (queued > 0 && SourceState(music.source) == AL_STOPPED && !music.paused && musicEnabled)
            alSourcePlay(music.source);
    }

    // Starts or pauses the music source to match the flags, and is called after each change that
    // may start or pause it. A source in the stopped state is left as it is, so a track that has
    // played to its end does not start over on resume or when music is switched on again.
    void ApplyMusicState() {
        if (!Audible() || !music.source) return;
        const bool wanted = music.chosen && !music.paused && musicEnabled;
        const ALint state = SourceState(music.source);
        if (wanted && (state == AL_PAUSED || state == AL_INITIAL)) alSourcePlay(music.source);
        if (!wanted && state == AL_PLAYING) alSourcePause(music.source);
    }

    std::optional<fs::path> FindMusic(std::string_view fileOrName) const {
        std::error_code ec;
        const fs::path asGiven(fileOrName);
        if (fs::is_regular_file(asGiven, ec)) return asGiven;
        if (!options.musicDir.empty() && asGiven.has_filename() && !asGiven.has_parent_path()) {
            for (const fs::path& candidate : {options.musicDir / asGiven, options.musicDir / (std::string(fileOrName) + ".ogg"),
                                              options.musicDir / (std::string(fileOrName) + ".wav")}) {
                if (fs::is_regular_file(candidate, ec)) return candidate;
            }
        }
        return std::nullopt;
    }

    // The effect's buffer, decoded and uploaded now if it has not been yet; 0 when unusable.
    ALuint BufferOf(const std::string& name, Effect& e) {
        if (e.buffer || e.refused) return e.buffer;
        std::string error;
        std::optional<PcmSound> sound = SoundFile::Read(e.file, error);
        if (sound) e.buffer = Upload(*sound);
        if (!e.buffer) {
            e.refused = true;
            Log::Error("Audio: effect '{}' cannot be played from '{}': {}", name, e.file.string(),
                       sound ? "OpenAL refused it" : error);
            return 0;
        }
        ++decodedEffects;
        return e.buffer;
    }

    // Makes `file` the music, opening its stream (only when it can be heard: silent, the file
    // is only checked); false when unusable.
    bool LoadMusic(const fs::path& file) {
        if (music.file == file && (music.stream || !Audible())) return true;
        std::string error;
        if (!Audible() || !music.source) {
            if (!SoundFile::Check(file, error)) {
                Log::Error("Audio: music '{}' rejected: {}", file.string(), error);
                return false;
            }
            music.stream.reset();
            music.file = file;
            return true;
        }
        std::unique_ptr<SoundStream> stream = SoundFile::OpenStream(file, error);
        if (!stream) {
            Log::Error("Audio: music '{}' rejected: {}", file.string(), error);
            return false;
        }
        alSourceStop(music.source);
        alSourcei(music.source, AL_BUFFER, 0);
        music.stream = std::move(stream);
        music.file = file;
        return true;
    }

    void Release() {
        if (device.IsOpen()) {
            for (Voice& v : voices) {
                alSourceStop(v.source);
                alDeleteSources(1, &v.source);
            }
            if (music.source) {
                alSourceStop(music.source);
                alDeleteSources(1, &music.source);
                alDeleteBuffers(static_cast<ALsizei>(kMusicBuffers), music.buffers.data());
            }
            for (auto& [name, effect] : effects) {
                if (effect.buffer) alDeleteBuffers(1, &effect.buffer);
            }
        }
        device.Close();
        voices.clear();
        effects.clear();
        decodedEffects = 0;
        reportedMissing.clear();
        music = Music{};
        output = AudioOutput::None;
        deferred = false;
    }
};

AudioSystem::AudioSystem() : impl(std::make_unique<Impl>()) {}
// Defined where Impl is complete, which unique_ptr needs in order to delete it.
AudioSystem::~AudioSystem() { Shutdown(); }

bool AudioSystem::Init(const Options& options) {
    Shutdown();
    impl->options = options;
    return impl->Start(impl->device.OpenOutput(options.deviceName), AudioOutput::Device);
}

void AudioSystem::InitSilent(const Options& options) {
    Shutdown();
    impl->options = options;
    impl->output = AudioOutput::Silent;
    Log::Info("Audio: no output in this run; the game runs silent");
}

void AudioSystem::InitDeferred(const Options& options) {
    Shutdown();
    impl->options = options;
    impl->output = AudioOutput::Silent;
    impl->deferred = true;
    Log::Info("Audio: the sound starts with the first touch");
}

bool AudioSystem::OpenDeferred(int loopbackRate) {
    if (!impl->deferred) return impl->Audible();
    impl->deferred = false;
    const bool opened = loopbackRate > 0
                            ? impl->Start(impl->device.OpenLoopback(loopbackRate), AudioOutput::Loopback)
                            : impl->Start(impl->device.OpenOutput(impl->options.deviceName), AudioOutput::Device);
    if (!opened) return false;
    // The music chosen while silent was only checked: decode it now and start it where it was chosen.
    Music& m = impl->music;
    if (m.file.empty()) return true;
    const fs::path file = m.file;
    m.file.clear();
    if (impl->LoadMusic(file) && m.chosen) {
        impl->CueMusic();
        impl->ApplyMusicState();
    }
    return true;
}

bool AudioSystem::InitLoopback(int sampleRate, const Options& options) {
    Shutdown();
    impl->options = options;
    return impl->Start(impl->device.OpenLoopback(sampleRate), AudioOutput::Loopback);
}

// Mixed a slice at a time, the music's queue topped up before each: a device would have asked
// for as much over as many of its periods.
bool AudioSystem::RenderLoopback(float* out, int frames) {
    if (impl->output == AudioOutput::Loopback && out && frames > 0) {
        constexpr int kSlice = 1024;
        for (int done = 0; done < frames; done += kSlice) {
            impl->StreamMusic();
            if (!impl->device.Render(out + done, std::min(kSlice, frames - done))) return false;
        }
        return true;
    }
    if (out && frames > 0) std::fill(out, out + frames, 0.0f);
    return false;
}

void AudioSystem::StreamMusic() { impl->StreamMusic(); }

void AudioSystem::Shutdown() { impl->Release(); }

AudioOutput AudioSystem::output() const { return impl->output; }
bool AudioSystem::IsAudible() const { return impl->Audible(); }

int AudioSystem::LoadEffects(const fs::path& dir) {
    std::error_code ec;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (IsSoundFile(*it)) files.push_back(it->path());
    }
    if (ec) {
        Log::Error("Audio: cannot read the effects folder '{}': {}", dir.string(), ec.message());
        return 0;
    }
    std::sort(files.begin(), files.end());
    int loaded = 0;
    for (const fs::path& file : files) loaded += LoadEffect(file.stem().string(), file) ? 1 : 0;
    Log::Info("Audio: {} of {} effects loaded from '{}'", loaded, files.size(), dir.string());
    return loaded;
}

bool AudioSystem::LoadEffect(const std::string& name, const fs::path& file) {
    std::string error;
    if (!SoundFile::Check(file, error)) {
        Log::Error("Audio: effect '{}' rejected: {}", file.string(), error);
        return false;
    }
    Effect& e = impl->effects[name];
    if (e.buffer) {
        impl->ReleaseBuffer(e.buffer);
        alDeleteBuffers(1, &e.buffer);
        --impl->decodedEffects;
    }
    e = Effect{file};
    return true;
}

int AudioSystem::DecodedEffectCount() const { return impl->decodedEffects; }

bool AudioSystem::HasEffect(std::string_view name) const { return impl->effects.find(name) != impl->effects.end(); }
int AudioSystem::EffectCount() const { return static_cast<int>(impl->effects.size()); }

bool AudioSystem::PlayEffect(std::string_view name, float volume, float pitch) {
    auto it = impl->effects.find(name);
    if (it == impl->effects.end()) {
        // The set accepts a name once, so a missing effect played every frame logs a single error.
        if (impl->reportedMissing.emplace(name).second) Log::Error("Audio: no effect named '{}'", name);
        return false;
    }
    // The name is checked before this, so a silent run still reports unknown effects. Leaving here
    // also avoids decoding a sound nobody would hear.
    if (!impl->effectsEnabled || !impl->Audible()) return true;
    const ALuint buffer = impl->BufferOf(it->first, it->second);
    if (!buffer) return true;
    Voice& voice = impl->PickVoice();
    // The chosen voice may still be playing, and OpenAL does not let a playing source change its
    // buffer.
    alSourceStop(voice.source);
    alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(voice.source, AL_GAIN, Clamp01(volume));
    alSourcef(voice.source, AL_PITCH, ClampPitch(pitch));
    alSourcePlay(voice.source);
    // The counter rises with each play, so the smallest value marks the oldest voice.
    voice.startedAt = ++impl->playCount;
    return true;
}

void AudioSystem::StopEffects() {
    for (Voice& v : impl->voices) alSourceStop(v.source);
}

int AudioSystem::VoiceCount() const { return static_cast<int>(impl->voices.size()); }

int AudioSystem::PlayingVoices() const {
    return static_cast<int>(std::count_if(impl->voices.begin(), impl->voices.end(),
                                          [](const Voice& v) { return SourceState(v.source) == AL_PLAYING; }));
}

float AudioSystem::masterVolume() const { return impl->masterVolume; }

void AudioSystem::setMasterVolume(float volume) {
    impl->masterVolume = Clamp01(volume);
    if (impl->Audible()) alListenerf(AL_GAIN, impl->masterVolume);
}

bool AudioSystem::effectsEnabled() const { return impl->effectsEnabled; }

void AudioSystem::setEffectsEnabled(bool enabled) {
    impl->effectsEnabled = enabled;
    if (!enabled) StopEffects();
}

bool AudioSystem::PreloadMusic(std::string_view fileOrName) {
    std::optional<fs::path> file = impl->FindMusic(fileOrName);
    if (!file) {
        Log::Error("Audio: no music file '{}'", fileOrName);
        return false;
    }
    return impl->LoadMusic(*file);
}

bool AudioSystem::PlayMusic(std::string_view fileOrName, bool loop) {
    std::optional<fs::path> file = impl->FindMusic(fileOrName);
    if (!file) {
        Log::Error("Audio: no music file '{}'", fileOrName);
        return false;
    }
    if (!impl->LoadMusic(*file)) return false;
    Music& m = impl->music;
    m.chosen = true;
    m.paused = false;
    m.loop = loop;
    impl->CueMusic();
    impl->ApplyMusicState();
    return true;
}

void AudioSystem::PauseMusic() {
    impl->music.paused = true;
    impl->ApplyMusicState();
}

void AudioSystem::ResumeMusic() {
    impl->music.paused = false;
    impl->ApplyMusicState();
}

void AudioSystem::StopMusic() {
    // Clearing this keeps a later resume or switch-on from starting the track; only PlayMusic sets
    // it again.
    impl->music.chosen = false;
    impl->music.paused = false;
    if (impl->Audible() && impl->music.source) alSourceStop(impl->music.source);
}

bool AudioSystem::IsMusicPlaying() const {
    const Music& m = impl->music;
    if (!m.chosen || m.paused || !impl->musicEnabled) return false;
    // A silent run has no playback position, so even a track that does not loop counts as playing
    // until it is paused, stopped or switched off.
    return !impl->Audible() || (m.source && SourceState(m.source) == AL_PLAYING);
}

bool AudioSystem::musicEnabled() const { return impl->musicEnabled; }

void AudioSystem::setMusicEnabled(bool enabled) {
    impl->musicEnabled = enabled;
    impl->ApplyMusicState();
}

float AudioSystem::musicVolume() const { return impl->musicVolume; }

void AudioSystem::setMusicVolume(float volume) {
    impl->musicVolume = Clamp01(volume);
    if (impl->Audible() && impl->music.source) alSourcef(impl->music.source, AL_GAIN, impl->musicVolume);
}

}  // namespace engine
