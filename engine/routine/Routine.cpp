#include "engine/routine/Routine.hpp"

#include "engine/routine/RoutineScheduler.hpp"

namespace engine {

coro::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    coro::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    if (p.parent) {
        if (p.task) p.task->current = p.parent;
        return p.parent;  // the parent's co_await completes; its temporary owns and frees this frame
    }
    // A routine without a parent stays suspended at its end and control returns to Resume, which
    // sees root.done().
    return coro::noop_coroutine();
}

coro::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    promise_type& child = h_.promise();
    child.parent = parent;
    child.task = parent.promise().task;
    if (child.task) child.task->current = h_;
    // Returning the child's handle starts it at once, within the same step.
    return h_;
}

static void SetWait(Routine::Handle h, WaitState w) { h.promise().wait = std::move(w); }

// The clocks of the scheduler running the routine (a routine always runs under one).
static const RoutineClock& ClockOf(Routine::Handle h) {
    static const RoutineClock none;
    const RoutineTask* task = h.promise().task;
    return task && task->clock ? *task->clock : none;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    SetWait(h, {WaitKind::Frame, 0, ClockOf(h).frameNow, {}});
}
void NextFixedStep::await_suspend(Routine::Handle h) const noexcept {
    SetWait(h, {WaitKind::FixedStep, 0, ClockOf(h).fixedNow, {}});
}
void Seconds::await_suspend(Routine::Handle h) const noexcept {
    SetWait(h, {WaitKind::ScaledTime, ClockOf(h).scaledNow + t, ClockOf(h).frameNow, {}});
}
void RealSeconds::await_suspend(Routine::Handle h) const noexcept {
    SetWait(h, {WaitKind::RealTime, ClockOf(h).realNow + t, ClockOf(h).frameNow, {}});
}
void UntilTime::await_suspend(Routine::Handle h) const noexcept {
    // An absolute target may be due within the current step (afterCounter below the current frame).
    SetWait(h, {unscaled ? WaitKind::RealTime : WaitKind::ScaledTime, time, ClockOf(h).frameNow - 1, {}});
}
void WaitUntil::await_suspend(Routine::Handle h) noexcept {
    SetWait(h, {WaitKind::Until, 0, ClockOf(h).frameNow, std::move(predicate)});
}

// ---------------------------------------------------------------- Scheduler

RoutineScheduler::~RoutineScheduler() {
    // Destroying the root is enough: an awaited child's frame is owned by a temporary in its
    // parent's frame and goes with it.
    for (auto& t : tasks_)
        if (t->root) t->root.destroy();
}

RoutineHandle RoutineScheduler::Start(Handle owner, Routine routine, bool survivesDisable) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    auto task = std::make_unique<RoutineTask>();
    task->id = nextId_++;
    task->clock = &clock_;
    task->owner = owner;
    task->survivesDisable = survivesDisable;
    task->root = h;
    task->current = h;
    h.promise().task = task.get();
    RoutineTask& t = *task;
    tasks_.push_back(std::move(task));
    RoutineHandle handle{t.id};
    // tasks_ may grow while the routine runs; `t` stays valid (owned by unique_ptr).
    Resume(t, false);
    if (t.dead) {
        Sweep();
        return {};
    }
    return handle;
}

void RoutineScheduler::Stop(RoutineHandle h) {
    // Only marks the task. A routine that stops itself runs on to its next suspension, and its
    // frame is destroyed by a later Sweep.
    for (auto& t : tasks_)
        if (t->id == h.id) t->dead = true;
    Sweep();
}

void RoutineScheduler::StopAll(Handle owner, bool includingSurvivors) {
    for (auto& t : tasks_)
        if (t->owner == owner && (includingSurvivors || !t->survivesDisable)) t->dead = true;
    Sweep();
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const {
    for (auto& t : tasks_)
        if (t->id == h.id) return !t->dead;
    return false;
}

size_t RoutineScheduler::CountFor(Handle owner) const {
    size_t n = 0;
    for (auto& t : tasks_)
        if (!t->dead && t->owner == owner) ++n;
    return n;
}

size_t RoutineScheduler::Count() const {
    size_t n = 0;
    for (auto& t : tasks_)
        if (!t->dead) ++n;
    return n;
}

bool RoutineScheduler::Due(const WaitState& w, bool fixedPhase) const {
    if (fixedPhase) return w.kind == WaitKind::FixedStep && clock_.fixedNow > w.afterCounter;
    switch (w.kind) {
        case WaitKind::None: return true;
        case WaitKind::Frame: return clock_.frameNow > w.afterCounter;
        case WaitKind::ScaledTime: return clock_.frameNow > w.afterCounter && clock_.scaledNow + 1e-5 >= w.until;
        case WaitKind::RealTime: return clock_.frameNow > w.afterCounter && clock_.realNow + 1e-5 >= w.until;
        case WaitKind::Until: return clock_.frameNow > w.afterCounter && w.predicate && w.predicate();
        case WaitKind::FixedStep: return false;
    }
    return false;
}

void RoutineScheduler::Resume(RoutineTask& t, bool fixedPhase) {
    // A routine whose next wait is already due continues in the same step (bounded, so a routine
    // that waits for nothing in a loop cannot hang the frame); stopping takes effect between steps.
    for (int guard = 0; guard < 10000; ++guard) {
        if (t.dead) return;
        if (!ownerRunning_(t.owner, t.survivesDisable)) {
            t.dead = true;
            return;
        }
        // Cleared so that an old wait cannot be mistaken for a new one. current is read again
        // after resume, because the routine may have entered or left a child meanwhile.
        t.current.promise().wait = {};
        t.running = true;
        ++depth_;
        t.current.resume();
        --depth_;
        t.running = false;
        if (t.root.done()) {
            t.dead = true;
            return;
        }
        if (!Due(t.current.promise().wait, fixedPhase)) return;
        if (t.current.promise().wait.kind == WaitKind::Frame) return;
    }
}

void RoutineScheduler::StepFrame(int64_t frame) {
    clock_.frameNow = frame;
    ++depth_;
    size_t n = tasks_.size();  // routines started during this step first run on the next
    for (size_t i = 0; i < n; ++i) {
        RoutineTask& t = *tasks_[i];
        if (t.dead || t.running) continue;
        if (Due(t.current.promise().wait, false)) Resume(t, false);
    }
    --depth_;
    Sweep();
}

void RoutineScheduler::StepFixed(int64_t fixedStep) {
    clock_.fixedNow = fixedStep;
    ++depth_;
    size_t n = tasks_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineTask& t = *tasks_[i];
        if (t.dead || t.running) continue;
        if (Due(t.current.promise().wait, true)) Resume(t, true);
    }
    --depth_;
    Sweep();
}

void RoutineScheduler::Sweep() {
    // Frames are destroyed only when no routine is on the stack (a routine may stop itself).
    if (depth_ > 0) return;
    for (auto& t : tasks_) {
        if (t->dead && t->root && !t->running) {
            t->root.destroy();
            t->root = {};
        }
    }
    // Entries go only once their frame is destroyed.
    std::erase_if(tasks_, [](const std::unique_ptr<RoutineTask>& t) { return t->dead && !t->root; });
}

}  // namespace engine
