// TweenManager: the scene system that owns and runs every tween of one scene.
//
// Tweens live as records in a pool (stable addresses, slots reused under a new generation) and are
// reached through small handles (engine::Tween, engine::Sequence) holding {manager, slot,
// generation}. Each frame the manager advances, in creation order, the scaled tweens and then the
// unscaled ones in Phase::Update (after the routines); physics-step tweens advance in
// Phase::FixedEarly. Tweens created during a pass first move in the next one.
//
// A tween bound to a target (and optionally a link) resolves them on every step and dies silently,
// without touching them or calling back, once either is gone. Killing takes effect at once; the
// record is recycled only between passes, so a callback can kill anything, itself included.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <unordered_set>
#include <vector>

#include "engine/math/Quat.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/tween/Ease.hpp"
#include "engine/tween/TweenShapes.hpp"

namespace engine {

enum class LoopType : uint8_t { Restart, Yoyo, Incremental };
// Which clock drives a tween: scaled frame time, real frame time, or the physics steps.
enum class UpdateType : uint8_t { Scaled, Unscaled, Fixed };
// Shortest: the shortest way to the end rotation. Beyond360: the Euler angles are interpolated as
// given, so (0, 0, 1080) makes three full turns.
enum class RotateMode : uint8_t { Shortest, Beyond360 };

struct TweenId {
    uint32_t manager = 0;
    uint32_t slot = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return slot != 0; }
    bool operator==(const TweenId&) const = default;
};

enum class TweenKind : uint8_t {
    Move, LocalMove, Rotate, LocalRotate, Scale,
    PunchPosition, PunchScale, ShakePosition, ShakeRotation,
    Jump, LocalJump, Path, Value, Sequence, Callback,
};

// A sequence's child, as its timeline finds it; where it starts is in the child's own record.
struct TweenChild {
    uint32_t slot;
    uint32_t generation;
};

// One tween, sequence or sequence callback: what a step reads, in two cache lines (the first: the
// state and the handles; the second: a tween's values or a sequence's clock). What a tween needs
// only as it begins, ends or calls back is in its TweenDetail, kept apart so that the records a
// pass walks stay dense. A sequence of up to three children keeps them in its own record, so that
// stepping it reads only its record and its children's, and only the first line of a child that
// waits for its start or is done.
struct alignas(64) TweenRecord {
    uint32_t generation = 1;
    uint32_t parent = 0;  // slot of the owning sequence; 0 at the top level
    TweenKind kind = TweenKind::Value;
    Ease ease = kDefaultEase;
    LoopType loopType = LoopType::Restart;
    UpdateType update = UpdateType::Scaled;
    RotateMode rotateMode = RotateMode::Shortest;
    uint8_t listed = 0;  // bit per clock: which of the manager's lists hold it
    bool inUse : 1 = false;
    bool started : 1 = false;  // start values captured
    bool completed : 1 = false;
    bool killed : 1 = false;
    bool paused : 1 = false;
    bool relative : 1 = false;
    bool autoKill : 1 = true;
    bool quatEnd : 1 = false;      // rotations: `to` is a quaternion, not Euler angles
    bool hasOnUpdate : 1 = false;  // the detail's onUpdate is set
    bool hasOnComplete : 1 = false;  // and its onComplete
    bool linked : 1 = false;         // `link` is set (it is kept on the second line)
    int loops = 1;  // -1: forever
    float duration = 0;
    float delay = 0;
    double position = 0;  // seconds since the tween began, delay included; below 0 inside a sequence before its start
    Handle subject;       // the transform a transform tween moves (dies with it)
    Handle target;        // what it is bound to, or empty for a free tween
    double start = 0;     // inside a sequence: where on its timeline this child begins

    // A tween's value space (positions, Euler angles, quaternions, scales, colours).
    struct Values {
        Vec4 from, to, change;
        float height = 0;  // jump height
        int count = 0;     // jump hops
    };
    // A sequence's clock and its timeline; zeroed as it is made.
    struct Clock {
        double timeline;        // timeline time last applied
        int64_t lastLoop;       // loop of that time
        TweenChild* children;   // sorted by start when it begins: `local`, or the detail's list
        uint32_t childCount;
        TweenChild local[3];    // the children of a small sequence, once it has begun
    };
    union {
        Values v{};
        Clock seq;  // for kind Sequence
    };
    Handle link;  // an extra owner it dies with
};

static_assert(sizeof(TweenRecord) == 128, "a tween's step reads two cache lines");

// The rest of a record: callbacks, value accessors, shapes, a sequence's timeline.
struct TweenDetail {
    std::function<void()> onUpdate, onComplete, onKill;
    std::function<Vec4()> get;                 // value tweens
    std::function<void(const Vec4&)> set;      // value and path tweens
    std::function<Vec3()> pathFrom;            // path tweens: where the path begins, if not at its first point
    Handle targetObject;  // the game object of a component target (KillTweensOf(gameObject) reaches it)
    Vec3 shapeAmount;                          // punch amount or shake strength
    int vibrato = 10;
    float elasticity = 1, randomness = 90;
    bool fadeOut = true;
    double lastStart = 0;                      // sequences: where Join puts the next child
    std::vector<TweenChild> children;          // sequences: their children, sorted by start as it begins
    std::vector<Vec3> keys;                    // punch and shake offsets
    TweenShapes::Path path;
};

class TweenManager : public SceneSystem {
public:
    TweenManager();
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The scene's manager, installed on first use unless `install` is false; null for an inert
    // (template) scene.
    static TweenManager* Of(Scene& scene, bool install = true);
    // The manager of the scene of a game object or component (see above), or null.
    static TweenManager* Of(const Object* target, bool install = true);
    // Where free tweens without a target go: the manager last created in the app running (its
    // engine state keeps the id), else the most recently created live one.
    static TweenManager* Main();
    static TweenManager* Find(uint32_t id);
    static uint32_t currentId() { return current_; }
    static void MakeCurrent(uint32_t id) { current_ = id; }

    void Run(Scene& scene, Phase phase) override;
    void OnComponentRemoved(Component& c) override;

    // Advances every top-level tween of one clock by dt seconds (the scene calls it through Run).
    void Advance(UpdateType type, double dt);

    // --- handles' operations ----------------------------------------------------------------------
    TweenId Create(TweenKind kind, const Object* target, float duration);
    // The live record behind a handle (killed ones included until recycled), or null.
    TweenRecord* Get(TweenId id);
    // The detail of a live record (see Get), or null.
    TweenDetail* GetDetail(TweenId id);
    bool IsActive(TweenId id);
    void Kill(TweenId id, bool complete);
    void Complete(TweenId id);
    void Restart(TweenId id);
    void SetPaused(TweenId id, bool paused);
    void SetUpdate(TweenId id, UpdateType type);
    void Bind(TweenId id, const Object* target, bool asLink);
    // Places `child` on the timeline of `sequence` at `time`; it stops running on its own.
    bool Insert(TweenId sequence, double time, TweenId child, bool joinPoint = true);
    void Shift(TweenId sequence, double interval);
    // Length in seconds: the delay and every loop (infinite for endless loops).
    double TotalLength(const TweenRecord& r) const;

    // --- by target ----------------------------------------------------------------------------------
    // Kills the tweens bound to `target` (for a game object, also those bound to its components).
    int KillTweensOf(const Object* target, bool complete);
    bool IsTweening(const Object* target);
    void KillAll(bool complete);
    // Tweens alive, nested ones included.
    size_t ActiveCount() const;

    uint32_t id() const { return id_; }

private:
    void ReadAhead(const std::vector<TweenId>& list, size_t i);
    uint32_t Allocate();
    TweenRecord& At(uint32_t slot) { return chunks_[slot >> kChunkBits]->records[slot & (kChunkSize - 1)]; }
    const TweenRecord& At(uint32_t slot) const {
        return chunks_[slot >> kChunkBits]->records[slot & (kChunkSize - 1)];
    }
    TweenDetail& DetailAt(uint32_t slot) { return chunks_[slot >> kChunkBits]->details[slot & (kChunkSize - 1)]; }
    bool Matches(uint32_t slot, Handle h);
    std::span<TweenChild> Children(const TweenRecord& r) const {
        return r.kind == TweenKind::Sequence ? std::span(r.seq.children, r.seq.childCount) : std::span<TweenChild>();
    }
    bool TargetsAlive(const TweenRecord& r) const;
    // Moves a record to `position` (seconds since it began); false once it is gone.
    bool Goto(uint32_t slot, double position);
    void Startup(uint32_t slot);
    void ApplyTween(uint32_t slot, int64_t loop, float progress);
    bool MoveTimeline(uint32_t slot, double from, double to);
    // Moves a sequence's child to where timeline time `to` puts it; false if it stays as it was.
    bool MoveChild(const TweenChild& c, double to);
    bool ApplySequence(uint32_t slot, int64_t loop, float progress);
    void Finish(uint32_t slot);
    void Die(uint32_t slot, bool silently);
    void Sweep();
    void Recycle(uint32_t slot);
    void CompactLists();

    uint32_t id_;
    static inline uint32_t current_ = 0;  // an id: a manager gone since reads as none
    // Records live in fixed chunks: their addresses stay put as the pool grows (a callback may
    // create tweens while a record is in use) and neighbours in creation order sit side by side.
    static constexpr uint32_t kChunkBits = 8;
    static constexpr uint32_t kChunkSize = 1u << kChunkBits;
    struct Chunk {
        TweenRecord records[kChunkSize];
        TweenDetail details[kChunkSize];
    };
    std::vector<std::unique_ptr<Chunk>> chunks_;
    uint32_t slotCount_ = 0;  // slots handed out so far; slot 0 is the null tween
    std::vector<uint32_t> free_;
    std::vector<uint32_t> dead_;                 // killed, recycled at the next sweep
    std::vector<uint32_t> recycling_;            // the batch of dead_ a sweep is recycling
    std::vector<TweenId> lists_[3];              // top-level tweens per clock, creation order
    std::unordered_set<uint64_t> removed_;       // objects gone since the last sweep (handle keys)
    int depth_ = 0;                              // > 0 while a pass or a handle's call runs tweens
    bool listsDirty_ = false;
};

}  // namespace engine
