/*
 * Keeps the tweens in reusable slots and moves them forward each phase. Run passes the frame time
 * to Advance, which walks one list per update type and gives Goto an absolute position. Goto
 * starts the tween if needed, works out loop and progress, applies the value and finishes it. A
 * sequence takes the same path for its children through MoveTimeline and MoveChild, so they are
 * not stepped from the lists. Die merely marks a record; Sweep recycles slots and tidies the
 * lists, and does so only while depth_ is 0, so records stay usable while callbacks run.
 */
#include "engine/tween/TweenManager.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/log/Log.hpp"
#include "engine/time/Time.hpp"

namespace engine {

namespace {

// Positions this close to the end count as the end: float frame times rarely add up exactly.
constexpr double kSnap = 1e-5;
// A sequence child's position before its start time.
constexpr double kBeforeStart = -1;

// A manager's id is its index here. A destroyed manager leaves a null behind and its index is not
// handed out again, so an old TweenId cannot reach a newer manager.
std::vector<TweenManager*>& Registry() {
    static std::vector<TweenManager*> managers(1, nullptr);  // id 0 is no manager
    return managers;
}

Vec4 Add(const Vec4& a, const Vec4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
Vec4 Sub(const Vec4& a, const Vec4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
Vec4 Mul(const Vec4& a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
Quat AsQuat(const Vec4& v) { return {v.x, v.y, v.z, v.w}; }
Vec4 FromQuat(const Quat& q) { return {q.x, q.y, q.z, q.w}; }

// The bits in a record's `listed` say which update lists hold an entry for it, so SetUpdate does
// not add a second one.
uint8_t ListBit(UpdateType t) { return uint8_t(1u << unsigned(t)); }

// Relies on the order of the enum: Startup and ApplyTween cast the subject of every kind up to
// LocalJump to a Transform, so a kind that drives something else has to come after it.
bool IsTransformKind(TweenKind k) { return k <= TweenKind::LocalJump; }

// A step reads both cache lines of a record.
void Prefetch(const TweenRecord& r) {
    const char* p = reinterpret_cast<const char*>(&r);
    __builtin_prefetch(p);
    __builtin_prefetch(p + 64);
}

}  // namespace

// ---------------------------------------------------------------------------------- managers

TweenManager::TweenManager() : id_(uint32_t(Registry().size())) {
    Registry().push_back(this);
    // The newest manager becomes the main one, used for tweens that have no target.
    current_ = id_;
    Allocate();  // slot 0: the null tween
}

TweenManager::~TweenManager() { Registry()[id_] = nullptr; }

TweenManager* TweenManager::Find(uint32_t id) { return id < Registry().size() ? Registry()[id] : nullptr; }

// When the current manager is gone, the search runs from the newest id down to 1 and takes the
// first that still exists. It gives null if there is none.
TweenManager* TweenManager::Main() {
    if (TweenManager* m = Find(current_)) return m;
    auto& r = Registry();
    for (size_t i = r.size(); i-- > 1;)
        if (r[i]) return r[i];
    return nullptr;
}

TweenManager* TweenManager::Of(Scene& scene, bool install) {
    if (scene.inert()) return nullptr;
    if (auto* m = scene.GetSystem<TweenManager>()) return m;
    return install ? scene.AddSystem(std::make_unique<TweenManager>()) : nullptr;
}

// A null target, or an object that is neither a component nor a game object, has no scene and
// gives null.
TweenManager* TweenManager::Of(const Object* target, bool install) {
    Scene* scene = nullptr;
    if (auto* c = dynamic_cast<const Component*>(target))
        scene = c->scene();
    else if (auto* go = dynamic_cast<const GameObject*>(target))
        scene = go->scene();
    return scene ? Of(*scene, install) : nullptr;
}

void TweenManager::Run(Scene&, Phase phase) {
    if (phase == Phase::FixedEarly) {
        Advance(UpdateType::Fixed, Time::fixedDeltaTime);
    } else if (phase == Phase::Update) {
        Advance(UpdateType::Scaled, Time::deltaTime);
        Advance(UpdateType::Unscaled, Time::unscaledDeltaTime);
    }
}

// Notes the handle keys and leaves the killing to the next Sweep at depth 0, so a component
// removed inside a tween callback does not disturb the pass under way.
void TweenManager::OnComponentRemoved(Component& c) {
    removed_.insert(c.handle().Key());
    // A transform goes only with its object.
    if (dynamic_cast<Transform*>(&c) && c.gameObject()) removed_.insert(c.gameObject()->handle().Key());
}

void TweenManager::Advance(UpdateType type, double dt) {
    Sweep();
    if (dt > 0) {
        // While depth_ is raised, Sweep returns at once, so no slot is recycled and no list
        // shrinks under this loop. Callbacks can still append to the list, which is why entries
        // are read by index and the id is copied.
        ++depth_;
        auto& list = lists_[size_t(type)];
        size_t n = list.size();  // tweens created during the pass wait for the next one
        for (size_t i = 0; i < n; ++i) {
            ReadAhead(list, i);
            TweenId id = list[i];
            TweenRecord& r = At(id.slot);
            // Entries may be out of date until CompactLists runs: the slot may be reused, the
            // tween may have joined a sequence (its parent steps it) or moved to another update
            // type. Without the type check it could be stepped from two lists.
            if (r.generation != id.generation || !r.inUse || r.killed || r.parent || r.update != type || r.paused ||
                r.completed)
                continue;
            Goto(id.slot, r.position + dt);
        }
        --depth_;
    }
    Sweep();
}

// A pass over many tweens waits on memory, and a sequence's children are only found through it:
// each step asks for what the steps a little later will read (records sixteen ahead, the children
// of a sequence eight ahead), so the memory fetches overlap instead of each step waiting for its
// own.
void TweenManager::ReadAhead(const std::vector<TweenId>& list, size_t i) {
    constexpr size_t kChildrenAhead = 4;  // of a long timeline, only its first few
    size_t n = list.size();
    if (i + 16 < n) Prefetch(At(list[i + 16].slot));
    if (i + 8 < n) {
        std::span<TweenChild> children = Children(At(list[i + 8].slot));
        for (const auto& c : children.first(std::min(children.size(), kChildrenAhead))) Prefetch(At(c.slot));
    }
}

// ---------------------------------------------------------------------------------- records

uint32_t TweenManager::Allocate() {
    if (!free_.empty()) {
        uint32_t slot = free_.back();
        free_.pop_back();
        return slot;
    }
    // Growing adds a chunk and leaves the existing ones where they are, so a TweenRecord reference
    // stays valid when a callback creates tweens.
    if (slotCount_ == chunks_.size() * kChunkSize) chunks_.push_back(std::make_unique<Chunk>());
    return slotCount_++;
}

TweenId TweenManager::Create(TweenKind kind, const Object* target, float duration) {
    uint32_t slot = Allocate();
    TweenRecord& r = At(slot);
    r.inUse = true;
    r.kind = kind;
    if (kind == TweenKind::Sequence) r.seq = {};
    r.duration = std::max(0.0f, duration);
    if (kind == TweenKind::Sequence || kind == TweenKind::Callback) r.ease = Ease::Linear;
    TweenId id{id_, slot, r.generation};
    if (target) {
        // The subject is the object whose values are written and stays fixed. Bind sets the
        // target, which KillTweensOf matches and SetTarget can change later.
        r.subject = target->handle();
        Bind(id, target, false);
    }
    r.listed = ListBit(UpdateType::Scaled);
    lists_[size_t(UpdateType::Scaled)].push_back(id);
    return id;
}

// Recycle changes the generation, so a handle to an ended tween finds nothing here even after its
// slot is reused. A killed record is still returned until it is recycled, so callers have to check
// `killed` themselves.
TweenRecord* TweenManager::Get(TweenId id) {
    if (id.manager != id_ || id.slot == 0 || id.slot >= slotCount_) return nullptr;
    TweenRecord& r = At(id.slot);
    return r.inUse && r.generation == id.generation ? &r : nullptr;
}

TweenDetail* TweenManager::GetDetail(TweenId id) { return Get(id) ? &DetailAt(id.slot) : nullptr; }

// Looks at the bound objects too, so the answer is false as soon as one of them is gone, before a
// step or Sweep has marked the tween as killed.
bool TweenManager::IsActive(TweenId id) {
    TweenRecord* r = Get(id);
    return r && !r->killed && TargetsAlive(*r);
}

void TweenManager::Bind(TweenId id, const Object* target, bool asLink) {
    TweenRecord* r = Get(id);
    if (!r || r->killed) return;
    Handle h = target ? target->handle() : Handle{};
    if (asLink) {
        r->link = h;
        r->linked = bool(h);
        return;
    }
    r->target = h;
    auto* c = dynamic_cast<const Component*>(target);
    // Remembers the game object of a component target as well, so KillTweensOf and IsTweening on
    // the game object also find tweens bound to its components.
    DetailAt(id.slot).targetObject = c && c->gameObject() ? c->gameObject()->handle() : Handle{};
}

// The delay counts once, not per loop: delay 0.5, duration 2 and 3 loops give 6.5. An endless
// tween of zero duration counts as one round, so it has a finite end and can complete.
double TweenManager::TotalLength(const TweenRecord& r) const {
    if (r.loops < 0 && r.duration > 0) return std::numeric_limits<double>::infinity();
    return double(r.delay) + double(r.duration) * std::max(1, r.loops);
}

bool TweenManager::Matches(uint32_t slot, Handle h) {
    return h && (At(slot).target == h || DetailAt(slot).targetObject == h);
}

bool TweenManager::TargetsAlive(const TweenRecord& r) const {
    return (!r.subject || HandleTable::Resolve(r.subject)) && (!r.target || HandleTable::Resolve(r.target)) &&
           (!r.linked || HandleTable::Resolve(r.link));
}

// ---------------------------------------------------------------------------------- stepping

bool TweenManager::Goto(uint32_t slot, double position) {
    // The position is absolute and includes the delay, so the same code plays forwards, rewinds
    // and jumps to the end. The result is false once the tween is dead.
    TweenRecord& r = At(slot);
    if (r.killed) return false;
    // Has to come before Startup and ApplyTween, which use the resolved transform without testing
    // it for null.
    if (!TargetsAlive(r)) {
        Die(slot, true);
        return false;
    }
    double total = TotalLength(r);
    // Also caps a step that overshoots: with a total of 1, both 0.999995 and 1.3 become exactly 1.
    if (position > total - kSnap) position = total;
    r.position = position;
    // Moving back from the end clears the flag, so a child replayed by a looping sequence can
    // finish and call OnComplete again.
    if (position < total) r.completed = false;
    if (!r.started) {
        if (position < r.delay) return true;  // waiting, or not yet reached by its sequence
        Startup(slot);
        if (r.killed) return false;
        total = TotalLength(r);  // a sequence settles its length as it begins
    }

    // Which loop, and how far into it.
    double local = std::max(0.0, position - r.delay);
    int64_t loop = 0;
    double within = 1;
    if (r.duration > 0) {
        double k = local / r.duration;
        loop = int64_t(std::floor(k));
        within = k - double(loop);
        if (r.loops >= 0 && loop >= r.loops) {
            loop = r.loops - 1;
            within = 1;
        }
    } else if (r.loops > 0) {
        loop = r.loops - 1;
    }
    bool backwards = r.loopType == LoopType::Yoyo && loop % 2 == 1;
    float progress = float(backwards ? 1 - within : within);

    if (r.kind == TweenKind::Sequence) {
        if (!ApplySequence(slot, loop, progress)) return false;
    } else if (r.kind != TweenKind::Callback) {
        ApplyTween(slot, loop, EvaluateEase(r.ease, progress));
    }
    // Any callback may kill this tween, so `killed` is tested again after each stage before going
    // on.
    if (r.killed) return false;
    if (r.hasOnUpdate) {
        DetailAt(slot).onUpdate();
        if (r.killed) return false;
    }
    // The test of `completed` keeps a repeated step at the end from calling OnComplete twice.
    if (position >= total && !r.completed) Finish(slot);
    return !r.killed;
}

// Runs once per tween: Restart leaves `started` set, so the captured start values serve replays
// too. For the kinds that reach the bottom, a relative end becomes absolute: from 3 with an offset
// of 2 gives `to` 5 and `change` 2.
void TweenManager::Startup(uint32_t slot) {
    TweenRecord& r = At(slot);
    TweenDetail& d = DetailAt(slot);
    r.started = true;
    auto* t = IsTransformKind(r.kind) ? static_cast<Transform*>(HandleTable::Resolve(r.subject)) : nullptr;
    switch (r.kind) {
        case TweenKind::Move: r.v.from = {t->position(), 0}; break;
        case TweenKind::LocalMove: r.v.from = {t->localPosition(), 0}; break;
        case TweenKind::Jump: r.v.from = {t->position(), 0}; break;
        case TweenKind::LocalJump: r.v.from = {t->localPosition(), 0}; break;
        case TweenKind::Scale: r.v.from = {t->localScale(), 0}; break;
        case TweenKind::Rotate:
        case TweenKind::LocalRotate: {
            Quat q = r.kind == TweenKind::Rotate ? t->rotation() : t->localRotation();
            Vec3 startEuler = q.EulerAngles();
            // Euler angles are kept here so that a turn such as 0 to 720 degrees really goes round
            // twice. The other cases become quaternions, and the mode is set to Shortest because
            // ApplyTween picks between Euler and slerp by it.
            if (r.rotateMode == RotateMode::Beyond360 && !r.quatEnd) {
                r.v.from = {startEuler, 0};
                if (r.relative) r.v.to = Add(r.v.from, r.v.to);
            } else {
                Quat end = r.quatEnd ? AsQuat(r.v.to)
                                     : Quat::Euler(r.relative ? startEuler + r.v.to.xyz() : r.v.to.xyz());
                r.v.from = FromQuat(q);
                r.v.to = FromQuat(end);
                r.rotateMode = RotateMode::Shortest;
            }
            r.v.change = Sub(r.v.to, r.v.from);
            return;
        }
        case TweenKind::PunchPosition:
        case TweenKind::PunchScale:
            r.v.from = {r.kind == TweenKind::PunchScale ? t->localScale() : t->localPosition(), 0};
            // The keys are offsets that ApplyTween adds to the captured start value, so the end
            // value and `relative` play no part.
            d.keys = TweenShapes::PunchKeys(d.shapeAmount, r.duration, d.vibrato, d.elasticity);
            return;
        case TweenKind::ShakePosition:
        case TweenKind::ShakeRotation:
            r.v.from = r.kind == TweenKind::ShakeRotation ? FromQuat(t->localRotation()) : Vec4{t->localPosition(), 0};
            d.keys = TweenShapes::ShakeKeys(d.shapeAmount, r.duration, d.vibrato, d.randomness, d.fadeOut);
            return;
        case TweenKind::Path: {
            std::vector<Vec3> points;
            if (d.pathFrom) points.push_back(d.pathFrom());
            points.insert(points.end(), d.path.points.begin(), d.path.points.end());
            d.path = TweenShapes::BuildPath(std::move(points), d.path.type, d.path.resolution);
            return;
        }
        case TweenKind::Value: r.v.from = d.get ? d.get() : Vec4{}; break;
        case TweenKind::Sequence: {
            // Children may have been configured after they were placed: the timeline covers them all.
            std::stable_sort(d.children.begin(), d.children.end(),
                             [&](const auto& a, const auto& b) { return At(a.slot).start < At(b.slot).start; });
            for (const auto& c : d.children)
                if (TweenRecord* k = Get({id_, c.slot, c.generation}))
                    r.duration = float(std::max(double(r.duration), k->start + TotalLength(*k)));
            // Nothing joins once it has begun: a short timeline moves into the record for good.
            if (d.children.size() <= std::size(r.seq.local)) {
                std::copy(d.children.begin(), d.children.end(), r.seq.local);
                r.seq.children = r.seq.local;
            }
            return;
        }
        case TweenKind::Callback: return;
    }
    if (r.relative) r.v.to = Add(r.v.from, r.v.to);
    r.v.change = Sub(r.v.to, r.v.from);
}

// `e` is the eased progress and may leave 0 to 1 with an overshooting ease, hence the unclamped
// interpolation below. In an Incremental tween from 0 with a change of 10, loop 2 at e = 0.5 gives
// 0 + 10 * 2.5 = 25. The kinds that do not use `linear` repeat the same values in each loop.
void TweenManager::ApplyTween(uint32_t slot, int64_t loop, float e) {
    TweenRecord& r = At(slot);
    // Incremental loops carry on from where the previous loop ended.
    float steps = r.loopType == LoopType::Incremental ? float(loop) : 0.0f;
    Vec4 linear = Add(r.v.from, Mul(r.v.change, e + steps));
    auto* t = IsTransformKind(r.kind) ? static_cast<Transform*>(HandleTable::Resolve(r.subject)) : nullptr;
    switch (r.kind) {
        case TweenKind::Move: t->setPosition(linear.xyz()); break;
        case TweenKind::LocalMove: t->setLocalPosition(linear.xyz()); break;
        case TweenKind::Scale: t->setLocalScale(linear.xyz()); break;
        case TweenKind::Rotate:
        case TweenKind::LocalRotate: {
            Quat q = r.rotateMode == RotateMode::Beyond360 ? Quat::Euler(linear.xyz())
                                                           : Quat::SlerpUnclamped(AsQuat(r.v.from), AsQuat(r.v.to), e);
            if (r.kind == TweenKind::Rotate)
                t->setRotation(q);
            else
                t->setLocalRotation(q);
            break;
        }
        case TweenKind::PunchPosition:
        case TweenKind::ShakePosition:
            t->setLocalPosition(r.v.from.xyz() + TweenShapes::EvaluateKeys(DetailAt(slot).keys, e));
            break;
        case TweenKind::PunchScale:
            t->setLocalScale(r.v.from.xyz() + TweenShapes::EvaluateKeys(DetailAt(slot).keys, e));
            break;
        case TweenKind::ShakeRotation:
            t->setLocalRotation(AsQuat(r.v.from) * Quat::Euler(TweenShapes::EvaluateKeys(DetailAt(slot).keys, e)));
            break;
        case TweenKind::Jump:
        case TweenKind::LocalJump: {
            Vec3 p = Vec3::LerpUnclamped(r.v.from.xyz(), r.v.to.xyz(), e);
            p.y += TweenShapes::JumpHeight(r.v.height, r.v.count, e);
            if (r.kind == TweenKind::Jump)
                t->setPosition(p);
            else
                t->setLocalPosition(p);
            break;
        }
        case TweenKind::Path:
            if (TweenDetail& d = DetailAt(slot); d.set) d.set({TweenShapes::EvaluatePath(d.path, e), 0});
            break;
        case TweenKind::Value:
            if (TweenDetail& d = DetailAt(slot); d.set) d.set(linear);
            break;
        case TweenKind::Sequence:
        case TweenKind::Callback: break;
    }
}

// The ease bends the time of the whole timeline, on top of the children's own eases. When a
// Restart sequence of length 2 enters its next loop, the timeline goes to 2 so the children
// finish, back to 0, then on to the new time. A Yoyo entering loop 1 is already at 2, where that
// loop begins, so the rewind is skipped.
bool TweenManager::ApplySequence(uint32_t slot, int64_t loop, float progress) {
    TweenRecord& r = At(slot);
    double length = r.duration;
    double time = length * EvaluateEase(r.ease, progress);
    if (loop > r.seq.lastLoop) {
        // Finish the loop it was in, then go to where the new loop begins.
        bool wasBackwards = r.loopType == LoopType::Yoyo && r.seq.lastLoop % 2 == 1;
        if (!MoveTimeline(slot, r.seq.timeline, wasBackwards ? 0 : length)) return false;
        bool nowBackwards = r.loopType == LoopType::Yoyo && loop % 2 == 1;
        double loopStart = nowBackwards ? length : 0;
        if (r.seq.timeline != loopStart && !MoveTimeline(slot, r.seq.timeline, loopStart)) return false;
    }
    r.seq.lastLoop = loop;
    return MoveTimeline(slot, r.seq.timeline, time);
}

// `from` serves to find the direction; each child works out its own position from `to`. False
// means that a child's callback killed the sequence, and the caller must stop.
bool TweenManager::MoveTimeline(uint32_t slot, double from, double to) {
    TweenRecord& s = At(slot);
    bool forward = to >= from;
    size_t n = s.seq.childCount;
    for (size_t step = 0; step < n; ++step) {
        // Forwards in start order, backwards in reverse, so shared targets end up right.
        if (MoveChild(s.seq.children[forward ? step : n - 1 - step], to) && s.killed) return false;
    }
    s.seq.timeline = to;
    return true;
}

// Take moves A (0 to 1) and B (1 to 2) on one transform, rewound from 1.5 to 0.5. B gets p = -0.5,
// so it is clamped to before its start and writes its start value once; then A writes its halfway
// value over it. Later steps skip B because its position no longer changes. The result tells
// whether the child was moved, not whether it lived.
bool TweenManager::MoveChild(const TweenChild& c, double to) {
    TweenRecord& k = At(c.slot);
    if (k.generation != c.generation || !k.inUse || k.killed) return false;
    double p = to - k.start;
    // The length is read again each time: a nested sequence settles its length as it begins.
    double clamped = p < 0 ? kBeforeStart : std::min(p, TotalLength(k));
    if (k.position == clamped && (k.started || clamped < 0)) return false;  // still waiting, or done
    Goto(c.slot, clamped);
    return true;
}

void TweenManager::Finish(uint32_t slot) {
    TweenRecord& r = At(slot);
    // Set before the callback, so a call to Complete from inside OnComplete does nothing.
    r.completed = true;
    if (r.hasOnComplete && DetailAt(slot).onComplete) {
        DetailAt(slot).onComplete();
        if (r.killed) return;
    }
    // A child stays alive after completing, since its sequence may loop or rewind and needs it
    // again; it dies with the sequence.
    if (r.parent == 0 && r.autoKill) Die(slot, false);
}

// Marks and queues; the record and its callbacks stay in place until Sweep, so callers further up
// can go on reading it. `killed` is set first, so a kill from inside OnKill returns at once.
// Children die silently: the sequence's OnKill speaks for them.
void TweenManager::Die(uint32_t slot, bool silently) {
    TweenRecord& r = At(slot);
    if (r.killed) return;
    r.killed = true;
    dead_.push_back(slot);
    listsDirty_ = true;
    for (auto& c : Children(r))
        if (Get({id_, c.slot, c.generation})) Die(c.slot, true);
    if (TweenDetail& d = DetailAt(slot); !silently && d.onKill) d.onKill();
}

// ---------------------------------------------------------------------------------- handles' calls

void TweenManager::Kill(TweenId id, bool complete) {
    TweenRecord* r = Get(id);
    if (!r || r->killed) return;
    ++depth_;
    // A child is killed without the jump, as its position belongs to its sequence. Complete may
    // already have killed the tween through auto-kill, hence the second test.
    if (complete && !r->completed && r->parent == 0) Complete(id);
    if (!r->killed) Die(id.slot, false);
    --depth_;
}

void TweenManager::Complete(TweenId id) {
    TweenRecord* r = Get(id);
    if (!r || r->killed || r->completed) return;
    // The loop count has to become finite first, or TotalLength would be infinite. With duration 2
    // and a local time of 5, floor(2.5) + 1 gives 3 loops, so it ends at local time 6.
    if (r->loops < 0) {
        // An endless loop ends at the end of the round it is in.
        double local = std::max(0.0, r->position - r->delay);
        r->loops = r->duration > 0 ? int(std::floor(local / r->duration)) + 1 : 1;
    }
    ++depth_;
    Goto(id.slot, TotalLength(*r));
    --depth_;
}

void TweenManager::Restart(TweenId id) {
    TweenRecord* r = Get(id);
    if (!r || r->killed) return;
    if (r->parent) {
        Log::Warning("a tween inside a sequence restarts with its sequence");
        return;
    }
    ++depth_;
    // Writes the start values back at once. A tween that has not started has captured none and has
    // changed nothing, so there is nothing to undo.
    if (r->started) {
        if (r->kind == TweenKind::Sequence)
            MoveTimeline(id.slot, r->seq.timeline, 0);
        else
            ApplyTween(id.slot, 0, 0);
    }
    --depth_;
    if (r->killed) return;
    // With `started` still set, Goto holds the tween at its start value while the delay runs
    // again.
    r->position = 0;
    if (r->kind == TweenKind::Sequence) r->seq.lastLoop = 0;
    r->completed = false;
    r->paused = false;
}

void TweenManager::SetPaused(TweenId id, bool paused) {
    if (TweenRecord* r = Get(id); r && !r->killed) r->paused = paused;
}

// The entry in the old list stays until CompactLists and is passed over by Advance meanwhile.
// Switching back before then finds the bit still set and adds no duplicate. A child just records
// the type, since its sequence steps it.
void TweenManager::SetUpdate(TweenId id, UpdateType type) {
    TweenRecord* r = Get(id);
    if (!r || r->killed || r->update == type) return;
    r->update = type;
    listsDirty_ = true;
    if (r->parent == 0 && !(r->listed & ListBit(type))) {
        r->listed |= ListBit(type);
        lists_[size_t(type)].push_back(id);
    }
}

bool TweenManager::Insert(TweenId sequence, double time, TweenId child, bool joinPoint) {
    TweenRecord* s = Get(sequence);
    TweenRecord* c = Get(child);
    if (!s || !c || s->killed || c->killed || s->kind != TweenKind::Sequence) return false;
    if (s->started) {
        Log::Warning("a sequence cannot take new children once it has begun");
        return false;
    }
    if (c->started || c->parent) {
        Log::Warning("only a tween that has not begun and is in no other sequence can join a sequence");
        return false;
    }
    // Walks up from the sequence through its parents; slot 0 is the null tween and ends the walk.
    // A cycle would make Goto and Die recurse without end.
    for (uint32_t p = sequence.slot; p; p = At(p).parent)
        if (p == child.slot) {
            Log::Warning("a sequence cannot contain itself");
            return false;
        }
    if (c->loops < 0) {
        Log::Warning("an endless tween inside a sequence plays once");
        c->loops = 1;
    }
    c->parent = sequence.slot;
    // Lets MoveChild pass over the child until the timeline reaches its start.
    c->position = kBeforeStart;
    listsDirty_ = true;
    time = std::max(0.0, time);
    c->start = time;
    std::vector<TweenChild>& children = DetailAt(sequence.slot).children;
    children.push_back({child.slot, child.generation});
    // The vector may have moved its storage in push_back, so the pointer is taken again after
    // every insert.
    s->seq.children = children.data();
    s->seq.childCount = uint32_t(children.size());
    if (joinPoint) DetailAt(sequence.slot).lastStart = time;
    // A child at 1 with delay 0.5 and duration 2 stretches the sequence to at least 3.5. Startup
    // measures again, since the child can still be configured after this.
    s->duration = float(std::max(double(s->duration), time + TotalLength(*c)));
    return true;
}

// Makes room at the front by moving the children later. lastStart moves with them, so it still
// marks the same child's start.
void TweenManager::Shift(TweenId sequence, double interval) {
    TweenRecord* s = Get(sequence);
    if (!s || s->killed || s->started || interval <= 0) return;
    for (const auto& c : Children(*s))
        if (TweenRecord* k = Get({id_, c.slot, c.generation})) k->start += interval;
    DetailAt(sequence.slot).lastStart += interval;
    s->duration += float(interval);
}

// ---------------------------------------------------------------------------------- by target

int TweenManager::KillTweensOf(const Object* target, bool complete) {
    if (!target) return 0;
    Handle h = target->handle();
    int killed = 0;
    uint32_t n = slotCount_;  // tweens created by the kills' callbacks are spared
    for (uint32_t slot = 1; slot < n; ++slot) {
        TweenRecord& r = At(slot);
        if (!r.inUse || r.killed || !Matches(slot, h)) continue;
        // A matching child is killed on its own and its sequence plays on without it. Children
        // that die along with a matching sequence are already marked when the scan reaches them,
        // so they are not counted.
        Kill({id_, slot, r.generation}, complete && r.parent == 0);
        ++killed;
    }
    return killed;
}

// Paused tweens and children still waiting for their start count as tweening; one that has
// completed and is kept with auto-kill off does not.
bool TweenManager::IsTweening(const Object* target) {
    if (!target) return false;
    for (uint32_t slot = 1; slot < slotCount_; ++slot)
        if (const TweenRecord& r = At(slot); r.inUse && !r.killed && !r.completed && Matches(slot, target->handle()))
            return true;
    return false;
}

void TweenManager::KillAll(bool complete) {
    uint32_t n = slotCount_;
    for (uint32_t slot = 1; slot < n; ++slot) {
        TweenRecord& r = At(slot);
        // Children are passed over because Die on their sequence takes them along.
        if (r.inUse && !r.killed && r.parent == 0) Kill({id_, slot, r.generation}, complete);
    }
}

size_t TweenManager::ActiveCount() const {
    size_t n = 0;
    for (uint32_t slot = 1; slot < slotCount_; ++slot)
        if (const TweenRecord& r = At(slot); r.inUse && !r.killed) ++n;
    return n;
}

// ---------------------------------------------------------------------------------- recycling

void TweenManager::Sweep() {
    // Inside a pass or a handle's call, records are still in use further up the stack. The work is
    // left for the next Sweep at depth 0.
    if (depth_ > 0) return;
    if (!removed_.empty()) {
        auto gone = [&](Handle h) { return h && removed_.count(h.Key()); };
        for (uint32_t slot = 1; slot < slotCount_; ++slot) {
            TweenRecord& r = At(slot);
            if (r.inUse && !r.killed && (gone(r.subject) || gone(r.target) || gone(r.link))) Die(slot, true);
        }
        removed_.clear();
    }
    // Freeing a callback may run destructors that kill more; take the list until it stays empty.
    while (!dead_.empty()) {
        // The swap leaves dead_ free to take new entries while this batch is walked.
        recycling_.swap(dead_);
        for (uint32_t slot : recycling_) Recycle(slot);
        recycling_.clear();
    }
    if (listsDirty_) CompactLists();
}

void TweenManager::Recycle(uint32_t slot) {
    TweenRecord& r = At(slot);
    if (!r.inUse) return;
    // The new generation makes old handles and list entries stale. A wrap to 0 becomes 1, so no
    // recycled slot gets generation 0.
    uint32_t generation = r.generation + 1 == 0 ? 1 : r.generation + 1;
    // The callbacks are destroyed after the slot is reset: a destructor may kill more.
    TweenDetail oldDetail = std::move(DetailAt(slot));
    r = TweenRecord{};
    DetailAt(slot) = TweenDetail{};
    r.generation = generation;
    free_.push_back(slot);
}

void TweenManager::CompactLists() {
    listsDirty_ = false;
    for (size_t type = 0; type < 3; ++type) {
        std::erase_if(lists_[type], [&](const TweenId& id) {
            TweenRecord& r = At(id.slot);
            // The slot may already belong to a newer tween, so its `listed` bits are left alone
            // here; clearing one would let SetUpdate add that tween to a list twice. Below, the
            // entry is the tween's own, and clearing the bit lets it join this list again later.
            if (r.generation != id.generation || !r.inUse) return true;
            bool keep = !r.killed && r.parent == 0 && size_t(r.update) == type;
            if (!keep) r.listed &= uint8_t(~(1u << type));
            return !keep;
        });
    }
}

}  // namespace engine
