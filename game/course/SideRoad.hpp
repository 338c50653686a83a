// SideRoad: a detour raised out of the ground by the GPS app. A runner that enters its trigger
// while it may use its apps is carried along the waypoints in 2.5 s, then runs on from there.
#pragma once

#include <vector>

#include "engine/scene/GameObject.hpp"
#include "game/core/OVBehaviour.hpp"

namespace engine {
class BoxCollider;
}

namespace Orvane {

class SideRoad : public OVBehaviour {
public:
    static constexpr float kRideTime = 2.5f;
    static constexpr int kPathResolution = 10;

    std::vector<engine::Ref<engine::Transform>> path;  // the waypoints, in order

    // Switches the side road's own box trigger (off while the road rises, on once in place).
    void ToggleTriggers(bool value);
    // The waypoints' world positions, in order.
    std::vector<engine::Vec3> PathPoints() const;

    void Reflect(engine::Fields& f) override { f("path", path); }
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void Ride();
    void Arrive();
    engine::Handle trigger;
};

}  // namespace Orvane
