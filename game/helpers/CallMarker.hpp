// CallMarker: a band across the road where the phone rings. When the runner passes it during a
// run, a helper is called in (the marker names its template) and the phone shows the incoming
// call; the player then has a moment to accept or decline. Each marker rings once.
#pragma once

#include "engine/resources/Resources.hpp"
#include "engine/resources/Template.hpp"
#include "game/core/OVBehaviour.hpp"

namespace Orvane {

class IncomingCall;

class CallMarker : public OVBehaviour {
public:
    engine::AssetRef<engine::Template> helper;      // the caller ("res:Helpers/HHunter")
    engine::AssetRef<engine::Template> callScreen;  // the phone's incoming-call screen
    engine::AssetRef<engine::Template> fxRing;      // rings round the phone while it rings

    // Brings the helper in and puts its call on the phone; returns the call, or null.
    IncomingCall* Ring();
    // Whether the phone rang here this run (a runner in the air above the band does not ring it).
    bool rung() const { return rung_; }

    void Reflect(engine::Fields& f) override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void RingEffects();
    bool rung_ = false;
};

}  // namespace Orvane
