// A sound read a block at a time instead of whole: the music plays for the whole session, and
// streamed it keeps only its file and a decoder's state in memory, not minutes of samples.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/audio/PcmSound.hpp"

namespace engine {

class SoundStream {
public:
    virtual ~SoundStream() = default;
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    // Writes up to `frames` frames of interleaved 16-bit samples into `out`, and how many it
    // wrote: fewer only at the end of the sound (0 once there) or where its data is damaged.
    virtual std::size_t Read(std::int16_t* out, std::size_t frames) = 0;
    // Back to the first frame.
    virtual void Rewind() = 0;

protected:
    int sampleRate_ = 0;
    int channels_ = 0;
};

// A sound already in memory, read out a block at a time.
class PcmStream final : public SoundStream {
public:
    explicit PcmStream(PcmSound sound);
    std::size_t Read(std::int16_t* out, std::size_t frames) override;
    void Rewind() override { frame_ = 0; }

private:
    PcmSound sound_;
    std::size_t frame_ = 0;
};

}  // namespace engine
