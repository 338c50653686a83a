// Game time. The clock is real in a window and simulated headless (a fixed step a frame), so tests
// and replays are deterministic. Inside FixedUpdate, deltaTime reads the fixed step.
#pragma once

#include <cstdint>

namespace engine {

class Time {
public:
    static inline float deltaTime = 0;
    static inline float unscaledDeltaTime = 0;
    static inline float fixedDeltaTime = 0.02f;
    static inline float timeScale = 1;
    static inline float maximumDeltaTime = 1.0f / 3.0f;
    static inline double time = 0;          // scaled, at the start of this frame
    static inline double unscaledTime = 0;  // real, at the start of this frame
    static inline double fixedTime = 0;
    static inline int64_t frameCount = 0;
    static inline int64_t fixedStepCount = 0;
    static inline bool inFixedStep = false;

    static void Reset() {
        deltaTime = unscaledDeltaTime = 0;
        fixedDeltaTime = 0.02f;
        timeScale = 1;
        time = unscaledTime = fixedTime = 0;
        frameCount = fixedStepCount = 0;
        inFixedStep = false;
    }
};

}  // namespace engine
