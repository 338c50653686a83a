// PNG files of frames and images (screenshots, test pictures).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Writes RGBA8 pixels stored bottom row first (as GL reads them); `opaque` drops the alpha, as a
// screenshot shows the screen. False with a logged reason on failure.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, bool opaque = true);

}  // namespace engine
