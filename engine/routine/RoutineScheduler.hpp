// Runs the routines of one scene. Each task has an owner handle; the scene asks whether the owner is
// running (alive, enabled and active; for a task that survives disabling, alive and active) before
// each step, and kills its tasks when it stops being so.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/id/ObjectHandle.hpp"
#include "engine/routine/Routine.hpp"

namespace engine {

// The clocks the awaitables read when they suspend: the scene's, set each frame and fixed step.
struct RoutineClock {
    double scaledNow = 0;
    double realNow = 0;
    int64_t frameNow = 0;
    int64_t fixedNow = 0;
};

struct RoutineTask {
    uint64_t id = 0;
    const RoutineClock* clock = nullptr;  // the scheduler's, read by the awaitables
    Handle owner;
    Routine::Handle root;     // owns the frames
    Routine::Handle current;  // innermost routine being run
    bool dead = false;
    bool running = false;
    bool survivesDisable = false;  // ends when its owner is deactivated or destroyed, not disabled
};

class RoutineScheduler {
public:
    using OwnerCheck = std::function<bool(Handle, bool survivesDisable)>;

    explicit RoutineScheduler(OwnerCheck ownerRunning) : ownerRunning_(std::move(ownerRunning)) {}
    ~RoutineScheduler();

    // Runs the routine at once until its first wait, then keeps it. Empty handle if it finished at once.
    RoutineHandle Start(Handle owner, Routine routine, bool survivesDisable = false);
    void Stop(RoutineHandle h);
    // Every task of the owner, or (`includingSurvivors` false: the owner was only disabled) those
    // that do not survive disabling.
    void StopAll(Handle owner, bool includingSurvivors = true);
    bool IsRunning(RoutineHandle h) const;
    size_t CountFor(Handle owner) const;
    size_t Count() const;

    // Per-frame step: frame, scaled-time, real-time and predicate waits.
    void StepFrame(int64_t frame);
    // Per-fixed-step: fixed-step waits.
    void StepFixed(int64_t fixedStep);

    // The frame's clocks, set by the scene at the start of each frame.
    void SetClock(double scaledNow, double realNow, int64_t frameNow) {
        clock_.scaledNow = scaledNow;
        clock_.realNow = realNow;
        clock_.frameNow = frameNow;
    }
    const RoutineClock& clock() const { return clock_; }

private:
    bool Due(const WaitState& w, bool fixedPhase) const;
    void Resume(RoutineTask& t, bool fixedPhase);
    void Sweep();

    OwnerCheck ownerRunning_;
    RoutineClock clock_;
    std::vector<std::unique_ptr<RoutineTask>> tasks_;
    uint64_t nextId_ = 1;
    int depth_ = 0;
};

}  // namespace engine
