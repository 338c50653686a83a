/*
 * Flattens Bullet's manifold points into touches sorted by pair key, folds each run of equal keys
 * into one tracked pair, and compares the result with the pairs of the previous step to produce
 * events. Touches noted by a sweep wait in their own list until the next Gather uses them up. The
 * pair list stays sorted by key, which both the binary search and the exit walk rely on. Pairs
 * hold plain pointers to collider records between steps, so a record has to go through Forget
 * before it is destroyed.
 */
#include "engine/physics/ContactTracker.hpp"

#include <algorithm>

namespace engine::physics_detail {

namespace {

// A collider without a body counts as standing still.
Vec3 VelocityOf(const ColliderRec* c) { return c->body ? FromBt(c->body->velocityBeforeStep) : Vec3{}; }

}  // namespace

// The pointer leads into pairs_, so it holds only until that list next changes.
ContactTracker::TrackedPair* ContactTracker::Find(const PairKey& key) {
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key,
                               [](const TrackedPair& p, const PairKey& k) { return p.key < k; });
    return it != pairs_.end() && it->key == key ? &*it : nullptr;
}

PairEvent ContactTracker::MakeEvent(PairEventKind kind, const TrackedPair& p) {
    PairEvent e{kind, p.key, p.a->handle, p.b->handle, {}, VelocityOf(p.a), VelocityOf(p.b)};
    if (kind == PairEventKind::TriggerExit) {
        e.toA = p.announcedA;
        e.toB = p.announcedB;
    }
    return e;
}

void ContactTracker::Gather(btDispatcher& dispatcher, std::vector<PairEvent>& events) {
    touches_.clear();
    int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        int count = m->getNumContacts();
        // Bullet keeps a manifold while bounding boxes overlap, even with no contact point in it.
        if (count == 0) continue;
        const ObjectLink* l0 = LinkOf(m->getBody0());
        const ObjectLink* l1 = LinkOf(m->getBody1());
        if (!l0 || !l1) continue;
        for (int j = 0; j < count; ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            // Looked up per point, because one manifold of a compound body can hold points of
            // several colliders.
            ColliderRec* c0 = ColliderOf(*l0, m->getBody0(), p.m_index0);
            ColliderRec* c1 = ColliderOf(*l1, m->getBody1(), p.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            // With serials 9 and 4 the second collider becomes a, and the normal is flipped so
            // that it still points towards a.
            bool swap = c1->serial < c0->serial;
            // Bullet's normal lies on body 1 and points towards body 0.
            Vec3 normal = FromBt(p.m_normalWorldOnB) * (swap ? -1.0f : 1.0f);
            Vec3 point = (FromBt(p.getPositionWorldOnA()) + FromBt(p.getPositionWorldOnB())) * 0.5f;
            ColliderRec* a = swap ? c1 : c0;
            ColliderRec* b = swap ? c0 : c1;
            touches_.push_back({{a->serial, b->serial}, a, b, point, normal, p.getDistance()});
        }
    }
    // pairs_ still holds the last step here. A pair already tracked must last by real contact
    // points; a swept touch would keep it alive after the shapes had parted.
    for (const Touch& t : swept_)
        if (!Find(t.key)) touches_.push_back(t);
    swept_.clear();
    // Brings all points of a pair together, whichever manifold they came from, for the run loop
    // below.
    std::stable_sort(touches_.begin(), touches_.end(), [](const Touch& x, const Touch& y) { return x.key < y.key; });

    // Events already in the caller's list stay ahead of this step's exits.
    size_t exitsAt = events.size();
    std::vector<PairEvent> exits;
    next_.clear();
    for (size_t i = 0; i < touches_.size();) {
        size_t end = i;
        float deepest = touches_[i].distance;
        bool onlyOnTheWay = true;
        while (end < touches_.size() && touches_[end].key == touches_[i].key) {
            onlyOnTheWay = onlyOnTheWay && touches_[end].swept;
            deepest = std::min(deepest, touches_[end++].distance);
        }
        const Touch& t = touches_[i];
        TrackedPair* before = Find(t.key);
        bool trigger = t.a->trigger() || t.b->trigger();
        if (before && before->trigger != trigger) {
            // A collider turned into a trigger or back: the old relation ends, a new one starts.
            if (before->trigger && before->announced()) exits.push_back(MakeEvent(PairEventKind::TriggerExit, *before));
            before = nullptr;
        }
        // A pair begins when the shapes overlap, and lasts while Bullet keeps any point of it.
        if (deepest < 0 || before) {
            // At distance 0.01 a new pair is not taken, but a tracked one is. The announced flags
            // carry over so that a later exit still reaches the sides that heard the enter.
            next_.push_back({t.key, t.a, t.b, trigger, before && before->announcedA, before && before->announcedB});
            if (!before) {
                PairEvent e = MakeEvent(trigger ? PairEventKind::TriggerEnter : PairEventKind::ContactBegin, next_.back());
                if (!trigger)
                    for (size_t k = i; k < end; ++k)
                        e.points.push_back({touches_[k].point, touches_[k].normal, touches_[k].distance});
                events.push_back(std::move(e));
                // Passed through within the step: its stay is now or never.
                if (onlyOnTheWay) events.push_back(MakeEvent(PairEventKind::TriggerStay, next_.back()));
            } else if (trigger) {
                // A solid pair that lasts gives no event.
                events.push_back(MakeEvent(PairEventKind::TriggerStay, next_.back()));
            }
        }
        i = end;
    }

    // Exits: pairs of the last step that are gone, ahead of this step's other events.
    size_t j = 0;
    // Both lists are sorted, so j only moves forward. Solid pairs end without an event.
    for (const TrackedPair& p : pairs_) {
        while (j < next_.size() && next_[j].key < p.key) ++j;
        bool stays = j < next_.size() && next_[j].key == p.key;
        if (!stays && p.trigger && p.announced()) exits.push_back(MakeEvent(PairEventKind::TriggerExit, p));
    }
    events.insert(events.begin() + static_cast<long>(exitsAt), std::make_move_iterator(exits.begin()),
                  std::make_move_iterator(exits.end()));
    // From here on Find sees this step's pairs, so MarkAnnounced for a new pair works only after
    // Gather.
    pairs_.swap(next_);
}

void ContactTracker::NoteSwept(ColliderRec& moving, ColliderRec& trigger) {
    if (&moving == &trigger) return;
    bool swap = trigger.serial < moving.serial;
    ColliderRec* a = swap ? &trigger : &moving;
    ColliderRec* b = swap ? &moving : &trigger;
    // The distance of -1 passes Gather's overlap test, so the pair begins even if the shapes are
    // apart when the step ends.
    swept_.push_back({{a->serial, b->serial}, a, b, {}, {}, -1, true});
}

// Exits are built from the records before their pair is erased, so both colliders' records must
// still be alive. With null exits the pairs go silently.
void ContactTracker::Forget(const ColliderRec& rec, std::vector<PairEvent>* exits) {
    std::erase_if(swept_, [&](const Touch& t) { return t.a == &rec || t.b == &rec; });
    std::erase_if(pairs_, [&](const TrackedPair& p) {
        if (p.a != &rec && p.b != &rec) return false;
        if (exits && p.trigger && p.announced()) exits->push_back(MakeEvent(PairEventKind::TriggerExit, p));
        return true;
    });
}

// Does nothing if the pair has been dropped since its event was made.
void ContactTracker::MarkAnnounced(const PairKey& key, int side) {
    if (TrackedPair* p = Find(key)) (side == 0 ? p->announcedA : p->announcedB) = true;
}

}  // namespace engine::physics_detail
