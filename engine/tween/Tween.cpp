/*
 * Creates tweens and controls them through handles that hold only an id. Each handle call looks
 * the manager up again from that id, so a call on an empty handle, or one whose manager is not
 * found, does nothing or returns zero or false. The factories ask a manager for a new record, then
 * fill in its end value and, for shaped, path and value tweens, the callbacks and settings in its
 * detail. No factory moves anything itself; the manager works from what was stored.
 */
#include "engine/tween/Tween.hpp"

#include "engine/log/Log.hpp"
#include "engine/scene/Transform.hpp"

namespace engine {

// ---------------------------------------------------------------------------------- handle

TweenManager* TweenHandle::Manager() const { return id_ ? TweenManager::Find(id_.manager) : nullptr; }

// Null when either the manager or the record is not found, so callers test the result before
// reading it.
TweenRecord* TweenHandle::Record() const {
    TweenManager* m = Manager();
    return m ? m->Get(id_) : nullptr;
}

bool TweenHandle::IsActive() const {
    TweenManager* m = Manager();
    return m && m->IsActive(id_);
}

bool TweenHandle::IsPlaying() const {
    TweenRecord* r = Record();
    // IsActive comes first because it guards the reads of r, which is null when the id has no
    // record.
    return IsActive() && !r->paused && !r->completed;
}

void TweenHandle::Kill(bool complete) const {
    if (TweenManager* m = Manager()) m->Kill(id_, complete);
}

void TweenHandle::Complete() const {
    if (TweenManager* m = Manager()) m->Complete(id_);
}

void TweenHandle::Pause() const {
    if (TweenManager* m = Manager()) m->SetPaused(id_, true);
}

void TweenHandle::Play() const {
    if (TweenManager* m = Manager()) m->SetPaused(id_, false);
}

void TweenHandle::Restart() const {
    if (TweenManager* m = Manager()) m->Restart(id_);
}

float TweenHandle::Duration(bool includeLoopsAndDelay) const {
    TweenRecord* r = Record();
    if (!r) return 0;
    return includeLoopsAndDelay ? float(Manager()->TotalLength(*r)) : r->duration;
}

float TweenHandle::Elapsed() const {
    TweenRecord* r = Record();
    // A position below zero reads as 0, so -0.5 gives 0 and 0.5 gives 0.5.
    return r ? float(std::max(0.0, r->position)) : 0.0f;
}

// ---------------------------------------------------------------------------------- factories

namespace {

// A new tween of `kind` moving transform `t`, or an empty handle.
Tween ForTransform(TweenKind kind, Transform* t, float duration, TweenRecord** out) {
    *out = nullptr;
    // A missing transform is logged, while a transform without a manager gives an empty handle
    // silently. Both leave *out null, which the helpers below test before writing to the record.
    if (!t) {
        Log::Warning("tween of a missing transform ignored");
        return {};
    }
    TweenManager* m = TweenManager::Of(t);
    if (!m) return {};
    TweenId id = m->Create(kind, t, duration);
    *out = m->Get(id);
    return Tween(id);
}

Tween Linear(TweenKind kind, Transform* t, const Vec4& end, float duration) {
    TweenRecord* r;
    Tween tw = ForTransform(kind, t, duration, &r);
    if (r) r->v.to = end;
    return tw;
}

// The end is four floats for both forms, and quatEnd tells them apart: Euler angles (0, 0, 90) are
// stored as {0, 0, 90, 0} with quatEnd false, a quaternion as its x, y, z, w with quatEnd true.
Tween Rotation(TweenKind kind, Transform* t, const Vec4& end, bool quatEnd, RotateMode mode, float duration) {
    TweenRecord* r;
    Tween tw = ForTransform(kind, t, duration, &r);
    if (r) {
        r->v.to = end;
        r->quatEnd = quatEnd;
        r->rotateMode = mode;
    }
    return tw;
}

Tween Shaped(TweenKind kind, Transform* t, const Vec3& amount, float duration, int vibrato, float elasticity,
             float randomness, bool fadeOut) {
    TweenRecord* r;
    Tween tw = ForTransform(kind, t, duration, &r);
    if (r) {
        // The manager needs no null check here: r is set only when ForTransform found one for the
        // same transform.
        TweenDetail* d = TweenManager::Of(t)->GetDetail(tw.id());
        d->shapeAmount = amount;
        d->vibrato = vibrato;
        d->elasticity = elasticity;
        d->randomness = randomness;
        d->fadeOut = fadeOut;
    }
    return tw;
}

Tween Hop(TweenKind kind, Transform* t, const Vec3& end, float height, int count, float duration) {
    TweenRecord* r;
    Tween tw = ForTransform(kind, t, duration, &r);
    if (r) {
        r->v.to = {end, 0};
        r->v.height = height;
        // At least one hop is kept, so a count of 0 or -2 becomes 1.
        r->v.count = std::max(1, count);
    }
    return tw;
}

}  // namespace

Tween Tween::Move(Transform* t, const Vec3& end, float duration) {
    return Linear(TweenKind::Move, t, {end, 0}, duration);
}
Tween Tween::LocalMove(Transform* t, const Vec3& end, float duration) {
    return Linear(TweenKind::LocalMove, t, {end, 0}, duration);
}
Tween Tween::Scale(Transform* t, const Vec3& end, float duration) {
    return Linear(TweenKind::Scale, t, {end, 0}, duration);
}

Tween Tween::Rotate(Transform* t, const Vec3& endEuler, float duration, RotateMode mode) {
    return Rotation(TweenKind::Rotate, t, {endEuler, 0}, false, mode, duration);
}
Tween Tween::Rotate(Transform* t, const Quat& end, float duration) {
    return Rotation(TweenKind::Rotate, t, {end.x, end.y, end.z, end.w}, true, RotateMode::Shortest, duration);
}
Tween Tween::LocalRotate(Transform* t, const Vec3& endEuler, float duration, RotateMode mode) {
    return Rotation(TweenKind::LocalRotate, t, {endEuler, 0}, false, mode, duration);
}
Tween Tween::LocalRotate(Transform* t, const Quat& end, float duration) {
    return Rotation(TweenKind::LocalRotate, t, {end.x, end.y, end.z, end.w}, true, RotateMode::Shortest, duration);
}

Tween Tween::PunchPosition(Transform* t, const Vec3& punch, float duration, int vibrato, float elasticity) {
    // Punches pass randomness 0 and always fade out; the shakes below pass elasticity 0 and let
    // the caller choose the fade.
    return Shaped(TweenKind::PunchPosition, t, punch, duration, vibrato, elasticity, 0, true);
}
Tween Tween::PunchScale(Transform* t, const Vec3& punch, float duration, int vibrato, float elasticity) {
    return Shaped(TweenKind::PunchScale, t, punch, duration, vibrato, elasticity, 0, true);
}
Tween Tween::ShakePosition(Transform* t, float duration, const Vec3& strength, int vibrato, float randomness,
                           bool fadeOut) {
    return Shaped(TweenKind::ShakePosition, t, strength, duration, vibrato, 0, randomness, fadeOut);
}
Tween Tween::ShakeRotation(Transform* t, float duration, const Vec3& strength, int vibrato, float randomness,
                           bool fadeOut) {
    return Shaped(TweenKind::ShakeRotation, t, strength, duration, vibrato, 0, randomness, fadeOut);
}

Tween Tween::Jump(Transform* t, const Vec3& end, float height, int count, float duration) {
    return Hop(TweenKind::Jump, t, end, height, count, duration);
}
Tween Tween::LocalJump(Transform* t, const Vec3& end, float height, int count, float duration) {
    return Hop(TweenKind::LocalJump, t, end, height, count, duration);
}

Tween Tween::Path(Transform* t, std::vector<Vec3> waypoints, float duration, PathOptions options) {
    if (!t) {
        Log::Warning("path tween of a missing transform ignored");
        return {};
    }
    // The two callbacks may run long after this call, when the transform may be gone. They hold a
    // Ref and test it at each use, where a raw pointer could dangle.
    Ref<Transform> ref(t);
    // A start given by the caller wins. Otherwise the position is read when the manager calls
    // this, not now, so movement before then counts; a transform that is gone gives the origin.
    if (!options.from) options.from = [ref] { return ref ? ref->position() : Vec3{}; };
    return Path(t, std::move(waypoints), duration, [ref](const Vec3& p) { if (ref) ref->setPosition(p); },
                std::move(options));
}

Tween Tween::Path(const Object* target, std::vector<Vec3> waypoints, float duration,
                  std::function<void(const Vec3&)> setter, PathOptions options) {
    TweenManager* m = target ? TweenManager::Of(target) : TweenManager::Main();
    // Checked before Create, so that a path without a setter leaves no half-filled tween in the
    // manager.
    if (!m || !setter) return {};
    TweenId id = m->Create(TweenKind::Path, target, duration);
    TweenDetail* d = m->GetDetail(id);
    // The detail's setter takes a Vec4 for every kind, so the path's setter is wrapped and w is
    // dropped.
    d->set = [s = std::move(setter)](const Vec4& v) { s(v.xyz()); };
    d->pathFrom = std::move(options.from);
    d->path.points = std::move(waypoints);
    d->path.type = options.type;
    d->path.resolution = options.resolution;
    return Tween(id);
}

Tween Tween::Value(const Object* target, std::function<Vec4()> get, std::function<void(const Vec4&)> set,
                   const Vec4& end, float duration) {
    // Without a target the tween goes to the main manager and is bound to no object, so the
    // returned handle is the way to stop it.
    TweenManager* m = target ? TweenManager::Of(target) : TweenManager::Main();
    if (!m) {
        Log::Error("a value tween needs a scene with tweens");
        return {};
    }
    TweenId id = m->Create(TweenKind::Value, target, duration);
    m->Get(id)->v.to = end;
    TweenDetail* d = m->GetDetail(id);
    d->get = std::move(get);
    d->set = std::move(set);
    return Tween(id);
}

// Runs as a Value tween that uses only x: Float(2, 10, 1, fn) starts from {2, 0, 0, 0}, ends at
// {10, 0, 0, 0} and passes x to fn. An empty onUpdate is allowed, and the tween then runs without
// reporting.
Tween Tween::Float(float from, float to, float duration, std::function<void(float)> onUpdate) {
    return Value(
        nullptr, [from] { return Vec4{from, 0, 0, 0}; },
        [fn = std::move(onUpdate)](const Vec4& v) {
            if (fn) fn(v.x);
        },
        {to, 0, 0, 0}, duration);
}

int Tween::KillTweensOf(const Object* target, bool complete) {
    TweenManager* m = TweenManager::Of(target, false);
    // An object whose manager is not found has nothing to kill, which counts as 0.
    return m ? m->KillTweensOf(target, complete) : 0;
}

bool Tween::IsTweening(const Object* target) {
    TweenManager* m = TweenManager::Of(target, false);
    return m && m->IsTweening(target);
}

}  // namespace engine
