// ClosingDoor: a frame across the road with a doorway in the middle, and two door leaves that wait
// behind the frame until the runner comes within `triggerDistance`; then they slide shut across the
// doorway in `closeTime` seconds. At its normal pace the runner gets there after they meet; only a
// burst of speed (the speed app) gets it through while they still leave a gap. Frame and leaves
// are the obstacle's parts: touched, they end the run as any obstacle does.
#pragma once

#include "engine/scene/GameObject.hpp"
#include "game/core/OVBehaviour.hpp"

namespace Orvane {

class ClosingDoor : public OVBehaviour {
public:
    engine::Ref<engine::Transform> left, right;  // the leaves: the left one moves at -x, the right one at +x
    float openX = 1.8f;   // each leaf's lateral distance from the road's middle while open
    float shutX = 0.6f;   // ... once shut (the leaves meet in the middle)
    float triggerDistance = 55;
    float closeTime = 1.4f;

    // Seconds until the leaves meet: negative while they are still waiting for the runner.
    float ShutIn() const;
    bool closing() const { return closingSince_ >= 0; }
    // The leaves' lateral distance from the middle `elapsed` seconds after they began to close.
    float LeafX(float elapsed) const;

    void Reflect(engine::Fields& f) override;
    void Start() override;
    void FixedUpdate() override;

private:
    void PlaceLeaves(float x);
    double closingSince_ = -1;
};

}  // namespace Orvane
