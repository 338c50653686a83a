/*
 * Builds a timeline by handing child tweens to the manager that holds the sequence's record.
 * Append, Join and AppendCallback only work out a start time, and the manager's Insert does the
 * placing. On a handle without a record they do nothing, and the handle is returned either way so
 * that calls chain.
 */
#include "engine/tween/Sequence.hpp"

#include "engine/log/Log.hpp"

namespace engine {

Sequence Sequence::Make(TweenManager* m, const Object* target) {
    if (!m) {
        Log::Error("a sequence needs a scene with tweens");
        return {};
    }
    return Sequence(m->Create(TweenKind::Sequence, target, 0));
}

Sequence Sequence::Create(const Object* target) {
    return Make(target ? TweenManager::Of(target) : TweenManager::Main(), target);
}

Sequence Sequence::Create(Scene& scene) { return Make(TweenManager::Of(scene), nullptr); }

Sequence Sequence::Insert(float time, const TweenHandle& t) const {
    if (TweenManager* m = Manager()) m->Insert(id_, time, t.id());
    return self();
}

Sequence Sequence::Append(const TweenHandle& t) const {
    // The duration is the current end: after one child of 1 second, the next starts at 1.
    if (TweenRecord* r = Record()) Manager()->Insert(id_, r->duration, t.id());
    return self();
}

Sequence Sequence::Join(const TweenHandle& t) const {
    if (TweenDetail* d = Record() ? Manager()->GetDetail(id_) : nullptr) Manager()->Insert(id_, d->lastStart, t.id());
    return self();
}

Sequence Sequence::AppendInterval(float seconds) const {
    return Edit([&](TweenRecord& r) {
        // A negative interval counts as 0, and a started sequence keeps its length.
        if (!r.started) r.duration += std::max(0.0f, seconds);
    });
}

Sequence Sequence::PrependInterval(float seconds) const {
    if (TweenManager* m = Manager()) m->Shift(id_, seconds);
    return self();
}

Sequence Sequence::InsertCallback(float time, std::function<void()> fn) const {
    TweenManager* m = Manager();
    if (!m || !Record()) return self();
    TweenId cb = m->Create(TweenKind::Callback, nullptr, 0);
    m->GetDetail(cb)->onComplete = std::move(fn);
    m->Get(cb)->hasOnComplete = true;
    // A callback the sequence refuses is killed here, or it would be left in the manager outside
    // any sequence.
    if (!m->Insert(id_, time, cb, false)) m->Kill(cb, false);
    return self();
}

Sequence Sequence::AppendCallback(std::function<void()> fn) const {
    TweenRecord* r = Record();
    return r ? InsertCallback(r->duration, std::move(fn)) : self();
}

}  // namespace engine
