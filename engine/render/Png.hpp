// PNG pictures: reading (sprites, test pictures) and writing (screenshots, test pictures). Pixels
// are RGBA8 stored bottom row first, as textures and GL keep them; a PNG file runs top to bottom.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Writes RGBA8 pixels stored bottom row first (as GL reads them); `opaque` drops the alpha, as a
// screenshot shows the screen. False with a logged reason on failure.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, bool opaque = true);

// The size of the PNG picture in `bytes`, from its header alone; false with the reason in `error`.
bool PngSize(const std::vector<uint8_t>& bytes, int& width, int& height, std::string& error);

// Decodes the PNG picture in `bytes` into `rgba` (resized to fit): RGBA8 pixels, bottom row first,
// any channel count widened to four. False with the reason in `error`, `rgba` untouched.
bool ReadPng(const std::vector<uint8_t>& bytes, int& width, int& height, std::vector<uint8_t>& rgba, std::string& error);

}  // namespace engine
