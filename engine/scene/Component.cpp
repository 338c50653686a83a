/*
 * Ties a component to the scene that owns its game object: enabling it, running its routines and
 * making its timed calls all go through that scene. A component without an object or scene gets a
 * null scene(), so setEnabled only stores the flag and the routine calls start nothing. The timed
 * calls are small coroutines handed to the scene's scheduler, so they stop by the same rules as
 * other routines.
 */
#include "engine/scene/Component.hpp"

#include <unordered_map>

#include "engine/log/Log.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"

namespace engine {

uint32_t component_detail::SlotOf(const std::type_info& concrete) {
    // Keyed by address: within one program each class has one type_info.
    static std::unordered_map<const std::type_info*, uint32_t> slots;
    // Numbers start at 1 because typeSlot_ uses 0 for "not asked yet": the first class gets 0 + 1,
    // the second 1 + 1. A class already in the map keeps its number.
    auto [it, added] = slots.try_emplace(&concrete, static_cast<uint32_t>(slots.size()) + 1);
    return it->second;
}

uint32_t Component::typeSlot() const {
    if (!typeSlot_) typeSlot_ = component_detail::SlotOf(typeid(*this));
    return typeSlot_;
}

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }
Scene* Component::scene() const { return gameObject_ ? gameObject_->scene() : nullptr; }
const std::string& Component::name() const {
    static const std::string none;
    return gameObject_ ? gameObject_->name : none;
}

void Component::setEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    // The flag must be set by now: the scene reads enabled_ to choose between Activate and
    // Deactivate.
    if (gameObject_ && gameObject_->scene()) gameObject_->scene()->OnEnabledChanged(this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    Scene* s = scene();
    if (!s || s->inert() || !s->IsRunning(handle())) {
        Log::Warning("routine not started: '{}' is inactive, disabled or being destroyed", name());
        return {};
    }
    return s->routines().Start(handle(), std::move(routine));
}

void Component::StopRoutine(RoutineHandle h) {
    if (Scene* s = scene()) s->routines().Stop(h);
}

void Component::StopAllRoutines() {
    if (Scene* s = scene()) s->routines().StopAll(handle());
}

bool Component::IsRoutineRunning(RoutineHandle h) const {
    Scene* s = scene();
    return s && s->routines().IsRunning(h);
}

namespace {
// Parameters are copied into the coroutine frame, so nothing dangles.
Routine DelayedCall(double delay, bool unscaled, std::function<void()> action) {
    if (unscaled)
        co_await RealSeconds(delay);
    else
        co_await Seconds(delay);
    action();
}

Routine RepeatingCall(double now, double delay, double interval, std::function<void()> action) {
    double due = now + delay;
    co_await Seconds(delay);
    for (;;) {
        action();
        // With now 10, delay 1 and interval 0.25 the targets are 11.25, 11.5 and so on, however
        // late each call ran. An interval of zero or less becomes 0.001, so the target still
        // advances.
        due += interval > 0 ? interval : 1e-3;
        // An absolute target: several firings fall in one frame when the interval is short.
        co_await UntilTime{due, false};
    }
}
}  // namespace

RoutineHandle Component::Invoke(float delay, std::function<void()> action, bool unscaled) {
    return StartRoutine(DelayedCall(delay, unscaled, std::move(action)));
}

RoutineHandle Component::InvokeUntilDeactivated(float delay, std::function<void()> action, bool unscaled) {
    Scene* s = scene();
    // Asks IsActiveOwner rather than IsRunning, so a disabled component may start this too. The
    // final true below keeps the scheduler's later checks on the same rule.
    if (!s || s->inert() || !s->IsActiveOwner(handle())) {
        Log::Warning("delayed call not started: '{}' is inactive or being destroyed", name());
        return {};
    }
    return s->routines().Start(handle(), DelayedCall(delay, unscaled, std::move(action)), true);
}

RoutineHandle Component::InvokeRepeating(float delay, float interval, std::function<void()> action) {
    // The routine starts at once, so its first due time counts from the scene's clock now.
    const double now = scene() ? scene()->routines().clock().scaledNow : 0;
    return StartRoutine(RepeatingCall(now, delay, interval, std::move(action)));
}

}  // namespace engine
