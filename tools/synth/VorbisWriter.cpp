/*
 * Encodes mono float samples to an Ogg Vorbis file through libvorbis: samples enter the analysis
 * state, finished blocks become packets, and packets are gathered into pages that go to the file.
 * One Encoder serves one stream. Its calls must keep their order: Start, WriteHeaders, Feed for
 * each piece, Feed with 0 frames, then a flushing WritePages.
 */
#include "tools/synth/VorbisWriter.hpp"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <fstream>

namespace synth {

namespace {

constexpr int BLOCK = 1024;  // frames handed to the encoder at a time
// A fixed stream serial: the same sounds make the same bytes on every build.
constexpr int SERIAL = 0x52480001;

// The encoder's state, released in reverse order whatever way the writing ends.
struct Encoder {
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    // True once Start has set up dsp, block and stream; until then the destructor may clear only
    // info and comment.
    bool analysing = false;

    Encoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~Encoder() {
        if (analysing) {
            ogg_stream_clear(&stream);
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    // A copy would share libvorbis's memory, and both destructors would free it.
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    bool Start(int sampleRate, float quality) {
        if (vorbis_encode_init_vbr(&info, 1, sampleRate, quality) != 0) return false;
        vorbis_comment_add_tag(&comment, "ENCODER", "rh-synth");
        vorbis_analysis_init(&dsp, &info);
        vorbis_block_init(&dsp, &block);
        ogg_stream_init(&stream, SERIAL);
        analysing = true;
        return true;
    }

    // Without `flush` only pages that have filled up are written, so many calls write nothing;
    // with it the remaining packets go out in a part-filled page.
    void WritePages(std::ofstream& out, bool flush) {
        ogg_page page;
        while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
            out.write(reinterpret_cast<const char*>(page.header), page.header_len);
            out.write(reinterpret_cast<const char*>(page.body), page.body_len);
        }
    }

    // The three header packets, alone on the first pages as decoders expect.
    void WriteHeaders(std::ofstream& out) {
        ogg_packet id, comments, codebooks;
        vorbis_analysis_headerout(&dsp, &comment, &id, &comments, &codebooks);
        ogg_stream_packetin(&stream, &id);
        ogg_stream_packetin(&stream, &comments);
        ogg_stream_packetin(&stream, &codebooks);
        // The flush closes the header pages, so audio starts on a fresh one.
        WritePages(out, true);
    }

    // Encodes what the encoder holds; `frames` 0 ends the stream.
    void Feed(std::ofstream& out, const float* samples, int frames) {
        if (frames > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, frames);
            for (int i = 0; i < frames; ++i) buffer[0][i] = std::clamp(samples[i], -1.0f, 1.0f);
        }
        // A count of 0 marks the end of the stream, which lets the encoder finish its last blocks
        // and record the exact length.
        vorbis_analysis_wrote(&dsp, frames);
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                WritePages(out, false);
            }
        }
    }
};

}  // namespace

bool WriteVorbis(const std::filesystem::path& path, const std::vector<float>& samples, int sampleRate,
                 float quality) {
    Encoder encoder;
    // Starting before the file is opened leaves an existing file untouched when the encoder
    // refuses the settings.
    if (!encoder.Start(sampleRate, quality)) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    encoder.WriteHeaders(out);
    // 2500 samples go in as 1024, 1024 and 452.
    for (std::size_t at = 0; at < samples.size(); at += BLOCK)
        encoder.Feed(out, samples.data() + at, static_cast<int>(std::min<std::size_t>(BLOCK, samples.size() - at)));
    encoder.Feed(out, nullptr, 0);
    encoder.WritePages(out, true);
    // Flushing pushes out buffered bytes, so a late write error still turns the result false.
    return static_cast<bool>(out.flush());
}

}  // namespace synth
