// Sequence: a timeline of tweens, callbacks and intervals. Each child starts at a time: Append puts
// it at the current end, Join at the start of the child added last, Insert anywhere. A sequence is a
// tween itself: ease (Linear unless told), delay, loops, callbacks, and it nests in other sequences.
//
//   auto s = engine::Sequence::Create(transform());
//   s.Append(engine::Tween::Rotate(t, e + Vec3{0, 0, -35}, 1))
//    .Append(engine::Tween::Rotate(t, e, 1))
//    .OnComplete([] { ... });
//
// The children stop running on their own and follow the sequence's clock. Fill a sequence before
// its first step; it cannot be changed once it has begun.
#pragma once

#include "engine/tween/Tween.hpp"

namespace engine {

class Scene;

class Sequence : public TweenOptions<Sequence> {
public:
    using TweenOptions<Sequence>::TweenOptions;
    Sequence() = default;

    // A new empty sequence in the target's scene, bound to it; without a target, a free one in the
    // main manager.
    static Sequence Create(const Object* target = nullptr);
    static Sequence Create(Scene& scene);

    Sequence Append(const TweenHandle& t) const;
    Sequence Join(const TweenHandle& t) const;
    Sequence Insert(float time, const TweenHandle& t) const;
    Sequence AppendInterval(float seconds) const;
    // Moves everything later by `seconds`.
    Sequence PrependInterval(float seconds) const;
    Sequence AppendCallback(std::function<void()> fn) const;
    Sequence InsertCallback(float time, std::function<void()> fn) const;

private:
    static Sequence Make(TweenManager* m, const Object* target);
};

}  // namespace engine
