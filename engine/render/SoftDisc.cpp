#include "engine/render/SoftDisc.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

int SoftDisc::Step(float softness) {
    // The thinnest rim still fades over a few of the picture's texels.
    return std::clamp(int(std::lround(softness * kSteps)), 1, kSteps);
}

std::vector<uint8_t> SoftDisc::Pixels(int step) {
    const float rim = float(std::clamp(step, 1, kSteps)) / kSteps;
    std::vector<uint8_t> rgba(size_t(kSize) * kSize * 4, 255);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // The outermost texels lie on the rim, so the filtered sprite ends at nothing on its edges.
            const float u = float(x) / (kSize - 1) * 2 - 1, v = float(y) / (kSize - 1) * 2 - 1;
            const float t = std::clamp((std::sqrt(u * u + v * v) - (1 - rim)) / rim, 0.0f, 1.0f);
            const float alpha = 1 - t * t * (3 - 2 * t);
            rgba[(size_t(y) * kSize + x) * 4 + 3] = uint8_t(std::lround(alpha * 255));
        }
    return rgba;
}

}  // namespace engine
