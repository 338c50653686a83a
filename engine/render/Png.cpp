/*
 * Converts between PNG data and RGBA8 pixels through the stb libraries, whose code is compiled
 * into this file as static functions. Both directions flip the rows, since PNG starts at the top
 * and the engine's pixels at the bottom. Writing goes to a file, while reading and measuring work
 * on bytes already in memory.
 */
#include "engine/render/Png.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "engine/log/Log.hpp"

// The one reader and writer of the runtime, private to this file.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, bool opaque) {
    // Widening to size_t first keeps the product from overflowing int. A larger buffer is accepted
    // and its extra bytes are ignored.
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * height * 4) {
        Log::Error("cannot write '{}': {}x{} pixels expected, {} bytes given", path, width, height, rgba.size());
        return false;
    }
    // PNG rows run top to bottom.
    std::vector<uint8_t> rows(size_t(width) * height * 4);
    size_t stride = size_t(width) * 4;
    for (int y = 0; y < height; ++y) {
        // With a height of 3, output row 0 comes from source row 2.
        const uint8_t* src = &rgba[size_t(height - 1 - y) * stride];
        uint8_t* dst = &rows[size_t(y) * stride];
        std::copy(src, src + stride, dst);
        if (opaque)
            for (size_t x = 3; x < stride; x += 4) dst[x] = 255;
    }
    // Encoded in memory and written here, so that a failed write (a full disk) is noticed.
    int length = 0;
    unsigned char* png = stbi_write_png_to_mem(rows.data(), int(stride), width, height, 4, &length);
    std::FILE* f = png ? std::fopen(path.c_str(), "wb") : nullptr;
    bool written = f && std::fwrite(png, 1, size_t(length), f) == size_t(length);
    // Buffered bytes may reach the disk only on closing, so a failure here also counts as a failed
    // write.
    if (f && std::fclose(f) != 0) written = false;
    STBIW_FREE(png);
    if (!written) Log::Error("cannot write '{}': {}", path, f ? "the write failed" : "cannot create the file");
    return written;
}

bool PngSize(const std::vector<uint8_t>& bytes, int& width, int& height, std::string& error) {
    int channels = 0;
    // The size is tested first because stb takes the length as an int.
    if (bytes.size() > size_t(INT32_MAX) ||
        !stbi_info_from_memory(bytes.data(), int(bytes.size()), &width, &height, &channels)) {
        error = std::string("not a readable PNG picture: ") + (bytes.size() > size_t(INT32_MAX) ? "too large" : stbi_failure_reason());
        return false;
    }
    return true;
}

bool ReadPng(const std::vector<uint8_t>& bytes, int& width, int& height, std::vector<uint8_t>& rgba, std::string& error) {
    int channels = 0;
    // The final 4 asks stb for four channels whatever the file holds; channels receives the file's
    // own count and is not used.
    stbi_uc* data = bytes.size() > size_t(INT32_MAX)
                        ? nullptr
                        : stbi_load_from_memory(bytes.data(), int(bytes.size()), &width, &height, &channels, 4);
    if (!data) {
        error = bytes.size() > size_t(INT32_MAX) ? "too large" : stbi_failure_reason();
        return false;
    }
    const size_t stride = size_t(width) * 4;
    rgba.resize(stride * size_t(height));
    // Rows are copied in reverse order into the caller's buffer, after which stb's own buffer can
    // be freed.
    for (int y = 0; y < height; ++y) std::copy_n(data + size_t(height - 1 - y) * stride, stride, rgba.data() + size_t(y) * stride);
    stbi_image_free(data);
    return true;
}

}  // namespace engine
