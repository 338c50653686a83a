#include "engine/render/Png.hpp"

#include <cstdio>

#include "engine/log/Log.hpp"

// Private to this file, so another module may embed its own copy of the writer.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, bool opaque) {
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * height * 4) {
        Log::Error("cannot write '{}': {}x{} pixels expected, {} bytes given", path, width, height, rgba.size());
        return false;
    }
    // PNG rows run top to bottom.
    std::vector<uint8_t> rows(size_t(width) * height * 4);
    size_t stride = size_t(width) * 4;
    for (int y = 0; y < height; ++y) {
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
    if (f && std::fclose(f) != 0) written = false;
    STBIW_FREE(png);
    if (!written) Log::Error("cannot write '{}': {}", path, f ? "the write failed" : "cannot create the file");
    return written;
}

}  // namespace engine
