// Tweens: values driven over time towards an end, with an ease, delay and loops.
//
//   engine::Tween::Move(transform(), target, 0.5f)
//       .SetEase(engine::Ease::OutBack)
//       .SetLoops(2, engine::LoopType::Yoyo)
//       .OnComplete([this] { ... });
//
// A Tween is a small value handle (manager, slot, generation) to a record in the scene's
// TweenManager; once its tween has ended (completed or killed) the handle is stale: every call on
// it does nothing and IsActive() is false. Tweens start on their own and capture their start value
// from the target on their first step (after the delay). Configure a tween before putting it into
// a sequence.
#pragma once

#include <algorithm>
#include <functional>
#include <type_traits>
#include <vector>

#include "engine/tween/TweenManager.hpp"

namespace engine {

class Transform;

// What every handle can do; the setters live in TweenOptions so chains keep their type.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(TweenId id) : id_(id) {}

    TweenId id() const { return id_; }
    // Alive: not yet killed or completed-and-gone.
    bool IsActive() const;
    // Alive, not paused and not complete.
    bool IsPlaying() const;
    bool IsComplete() const;
    explicit operator bool() const { return IsActive(); }

    // Ends it at once. With `complete`, it first jumps to its end and calls OnComplete. OnKill runs.
    void Kill(bool complete = false) const;
    // Jumps to the end (an endless loop ends its current round), calls OnComplete, then is killed
    // unless auto-kill is off.
    void Complete() const;
    void Pause() const;
    void Play() const;
    // Back to the start values and playing from the beginning (delay included).
    void Restart() const;

    // Seconds of one loop, or of all loops and the delay (infinite for endless loops).
    float Duration(bool includeLoopsAndDelay = false) const;
    // Seconds since it began, delay included.
    float Elapsed() const;

protected:
    TweenRecord* Record() const;
    TweenManager* Manager() const;
    TweenId id_;
};

template <typename Self>
class TweenOptions : public TweenHandle {
public:
    using TweenHandle::TweenHandle;

    Self SetEase(Ease ease) const { return Edit([&](TweenRecord& r) { r.ease = ease; }); }
    Self SetDelay(float seconds) const { return Edit([&](TweenRecord& r) { r.delay = std::max(0.0f, seconds); }); }
    // count: 1 plays once, -1 forever.
    Self SetLoops(int count, LoopType type = LoopType::Restart) const {
        return Edit([&](TweenRecord& r) {
            r.loops = count < 0 ? -1 : std::max(1, count);
            r.loopType = type;
        });
    }
    Self SetUpdate(UpdateType type) const {
        if (TweenManager* m = Manager()) m->SetUpdate(id_, type);
        return self();
    }
    // The end value is an offset from the start value.
    Self SetRelative(bool relative = true) const { return Edit([&](TweenRecord& r) { r.relative = relative; }); }
    // Off: a completed tween stays (paused at its end) until killed, so it can Restart.
    Self SetAutoKill(bool autoKill) const { return Edit([&](TweenRecord& r) { r.autoKill = autoKill; }); }
    // Binds it to `target`: KillTweensOf(target) reaches it and it dies silently with it.
    Self SetTarget(const Object* target) const {
        if (TweenManager* m = Manager()) m->Bind(id_, target, false);
        return self();
    }
    // It also dies silently with `owner` (the component whose callbacks it calls, say).
    Self SetLink(const Object* owner) const {
        if (TweenManager* m = Manager()) m->Bind(id_, owner, true);
        return self();
    }
    Self OnUpdate(std::function<void()> fn) const {
        return Edit([&](TweenRecord& r, TweenDetail& d) {
            d.onUpdate = std::move(fn);
            r.hasOnUpdate = bool(d.onUpdate);
        });
    }
    Self OnComplete(std::function<void()> fn) const {
        return Edit([&](TweenRecord& r, TweenDetail& d) {
            d.onComplete = std::move(fn);
            r.hasOnComplete = bool(d.onComplete);
        });
    }
    Self OnKill(std::function<void()> fn) const {
        return Edit([&](TweenRecord&, TweenDetail& d) { d.onKill = std::move(fn); });
    }

protected:
    Self self() const { return Self(id_); }
    template <typename Fn>
    Self Edit(Fn&& fn) const {
        if (TweenRecord* r = Record(); r && !r->killed) {
            if constexpr (std::is_invocable_v<Fn, TweenRecord&>)
                fn(*r);
            else
                fn(*r, *Manager()->GetDetail(id_));
        }
        return self();
    }
};

// Values a generic tween can drive, kept as four floats.
template <typename T>
struct TweenValue;
template <>
struct TweenValue<float> {
    static Vec4 Pack(float v) { return {v, 0, 0, 0}; }
    static float Unpack(const Vec4& v) { return v.x; }
};
template <>
struct TweenValue<Vec2> {
    static Vec4 Pack(Vec2 v) { return {v.x, v.y, 0, 0}; }
    static Vec2 Unpack(const Vec4& v) { return {v.x, v.y}; }
};
template <>
struct TweenValue<Vec3> {
    static Vec4 Pack(const Vec3& v) { return {v, 0}; }
    static Vec3 Unpack(const Vec4& v) { return v.xyz(); }
};
template <>
struct TweenValue<Vec4> {
    static Vec4 Pack(const Vec4& v) { return v; }
    static Vec4 Unpack(const Vec4& v) { return v; }
};
template <>
struct TweenValue<Color> {
    static Vec4 Pack(const Color& c) { return {c.r, c.g, c.b, c.a}; }
    static Color Unpack(const Vec4& v) { return {v.x, v.y, v.z, v.w}; }
};

// Options of a path tween.
struct PathOptions {
    PathType type = PathType::Linear;
    int resolution = 10;  // samples a segment of a curved path, for travelling it at constant speed
    // Where the path begins (read when the tween starts); empty: at the first waypoint.
    std::function<Vec3()> from;
};

class Tween : public TweenOptions<Tween> {
public:
    using TweenOptions<Tween>::TweenOptions;
    Tween() = default;
    Tween(const TweenHandle& h) : TweenOptions<Tween>(h.id()) {}

    // --- transforms (a null transform gives an empty handle) --------------------------------------
    static Tween Move(Transform* t, const Vec3& end, float duration);
    static Tween LocalMove(Transform* t, const Vec3& end, float duration);
    static Tween Rotate(Transform* t, const Vec3& endEuler, float duration, RotateMode mode = RotateMode::Shortest);
    static Tween Rotate(Transform* t, const Quat& end, float duration);
    static Tween LocalRotate(Transform* t, const Vec3& endEuler, float duration,
                             RotateMode mode = RotateMode::Shortest);
    static Tween LocalRotate(Transform* t, const Quat& end, float duration);
    static Tween Scale(Transform* t, const Vec3& end, float duration);
    static Tween Scale(Transform* t, float end, float duration) { return Scale(t, Vec3{end, end, end}, duration); }

    // Out by `punch` from the local value and back with dying swings; ends exactly where it began.
    static Tween PunchPosition(Transform* t, const Vec3& punch, float duration, int vibrato = 10,
                               float elasticity = 1);
    static Tween PunchScale(Transform* t, const Vec3& punch, float duration, int vibrato = 10, float elasticity = 1);
    // Random jolts of the local position (units) or rotation (degrees); ends where it began.
    static Tween ShakePosition(Transform* t, float duration, const Vec3& strength, int vibrato = 10,
                               float randomness = 90, bool fadeOut = true);
    static Tween ShakePosition(Transform* t, float duration, float strength = 1, int vibrato = 10,
                               float randomness = 90, bool fadeOut = true) {
        return ShakePosition(t, duration, Vec3{strength, strength, strength}, vibrato, randomness, fadeOut);
    }
    static Tween ShakeRotation(Transform* t, float duration, const Vec3& strength, int vibrato = 10,
                               float randomness = 90, bool fadeOut = true);
    // Hops `count` times, `height` above the straight line, landing on `end`.
    static Tween Jump(Transform* t, const Vec3& end, float height, int count, float duration);
    static Tween LocalJump(Transform* t, const Vec3& end, float height, int count, float duration);
    // Along world waypoints from the transform's current position.
    static Tween Path(Transform* t, std::vector<Vec3> waypoints, float duration, PathOptions options = {});
    // Along waypoints through a setter (a rigid body's MovePosition, say), bound to `target`.
    static Tween Path(const Object* target, std::vector<Vec3> waypoints, float duration,
                      std::function<void(const Vec3&)> setter, PathOptions options = {});

    // --- values through a getter and setter (float, Vec2, Vec3, Vec4, Color) ------------------------
    template <typename T>
    static Tween To(const Object* target, std::type_identity_t<std::function<T()>> getter,
                    std::type_identity_t<std::function<void(const T&)>> setter, const T& end, float duration) {
        if (!getter || !setter) return {};
        return Value(
            target, [g = std::move(getter)] { return TweenValue<T>::Pack(g()); },
            [s = std::move(setter)](const Vec4& v) { s(TweenValue<T>::Unpack(v)); }, TweenValue<T>::Pack(end),
            duration);
    }
    // A free value tween, not bound to any object (in the main manager).
    template <typename T>
    static Tween To(std::type_identity_t<std::function<T()>> getter,
                    std::type_identity_t<std::function<void(const T&)>> setter, const T& end, float duration) {
        return To<T>(nullptr, std::move(getter), std::move(setter), end, duration);
    }
    // A free float from `from` to `to`, reported to onUpdate every step.
    static Tween Float(float from, float to, float duration, std::function<void(float)> onUpdate);

    // --- by target -----------------------------------------------------------------------------------
    // Kills the tweens bound to `target` (for a game object, also those on its components); returns how many.
    static int KillTweensOf(const Object* target, bool complete = false);
    static bool IsTweening(const Object* target);

private:
    static Tween Value(const Object* target, std::function<Vec4()> get, std::function<void(const Vec4&)> set,
                       const Vec4& end, float duration);
};

}  // namespace engine
