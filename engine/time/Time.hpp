// Game time. The clock is real in a window and simulated headless (a fixed step a frame), so tests
// and replays are deterministic. Inside FixedUpdate, deltaTime reads the fixed step.
//
// The values below are the clock of the app running now: each app keeps its own (Time::Values,
// in its engine state) and puts it here while it runs, so two games in one process never share a
// clock (engine/app/EngineState.hpp).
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

    // One clock's values; a default one is a clock at its start.
    struct Values {
        float deltaTime = 0;
        float unscaledDeltaTime = 0;
        float fixedDeltaTime = 0.02f;
        float timeScale = 1;
        float maximumDeltaTime = 1.0f / 3.0f;
        double time = 0;
        double unscaledTime = 0;
        double fixedTime = 0;
        int64_t frameCount = 0;
        int64_t fixedStepCount = 0;
        bool inFixedStep = false;
    };
    static Values Capture() {
        return {deltaTime, unscaledDeltaTime, fixedDeltaTime, timeScale, maximumDeltaTime, time,
                unscaledTime, fixedTime, frameCount, fixedStepCount, inFixedStep};
    }
    static void Install(const Values& v) {
        deltaTime = v.deltaTime;
        unscaledDeltaTime = v.unscaledDeltaTime;
        fixedDeltaTime = v.fixedDeltaTime;
        timeScale = v.timeScale;
        maximumDeltaTime = v.maximumDeltaTime;
        time = v.time;
        unscaledTime = v.unscaledTime;
        fixedTime = v.fixedTime;
        frameCount = v.frameCount;
        fixedStepCount = v.fixedStepCount;
        inFixedStep = v.inFixedStep;
    }
    static void Reset() { Install({}); }
};

}  // namespace engine
