// Internal to engine/physics: turns Bullet's contact manifolds after a step into begin, enter,
// stay and exit events by comparing the pairs touching now with those touching a step ago.
#pragma once

#include <compare>
#include <vector>

#include "engine/physics/BulletBridge.hpp"
#include "engine/physics/Contact.hpp"

namespace engine::physics_detail {

// Two colliders by creation serial, lower first: a stable key and a stable order.
struct PairKey {
    uint64_t a = 0, b = 0;
    auto operator<=>(const PairKey&) const = default;
};

enum class PairEventKind { ContactBegin, TriggerEnter, TriggerStay, TriggerExit };

struct PairEvent {
    PairEventKind kind;
    PairKey key;
    Handle a, b;  // the colliders, a being the one with the lower serial
    std::vector<ContactPoint> points;  // contact begin only; normals point towards a
    Vec3 velocityA, velocityB;         // of their bodies just before the step
    // Which sides hear it; an exit goes only to a side that heard the enter.
    bool toA = true, toB = true;
};

class ContactTracker {
public:
    // Reads the manifolds after a step and appends this step's events: exits first, then begins,
    // enters and stays, each in key order.
    void Gather(btDispatcher& dispatcher, std::vector<PairEvent>& events);
    // Drops every pair `rec` is part of; appends exits for the trigger pairs already entered.
    void Forget(const ColliderRec& rec, std::vector<PairEvent>* exits);
    // `moving` met trigger `trigger` on its way through this step, touching it or not at the end.
    // A pair new this way is entered and stayed in at the next Gather, and left at the one after.
    void NoteSwept(ColliderRec& moving, ColliderRec& trigger);
    // Side 0 (a) or 1 (b) of the pair has started hearing its begin or enter.
    void MarkAnnounced(const PairKey& key, int side);
    size_t pairCount() const { return pairs_.size(); }

private:
    struct TrackedPair {
        PairKey key;
        ColliderRec* a;
        ColliderRec* b;
        bool trigger;
        bool announcedA, announcedB;
        bool announced() const { return announcedA || announcedB; }
    };
    struct Touch {
        PairKey key;
        ColliderRec* a;
        ColliderRec* b;
        Vec3 point, normal;  // normal towards a
        float distance;
        bool swept = false;  // met on the way only
    };
    TrackedPair* Find(const PairKey& key);
    static PairEvent MakeEvent(PairEventKind kind, const TrackedPair& p);

    std::vector<TrackedPair> pairs_, next_;  // sorted by key
    std::vector<Touch> touches_, swept_;
};

}  // namespace engine::physics_detail
