// Nuke: the president's answer. The warhead falls onto the impact point (this object's position)
// and bursts: every obstacle with a collider inside the blast is destroyed, with an explosion on
// each collider hit. Destroyed before it lands, it never bursts.
#pragma once

#include "engine/resources/Resources.hpp"
#include "engine/resources/Template.hpp"
#include "engine/scene/GameObject.hpp"
#include "game/core/OVBehaviour.hpp"

namespace Orvane {

class Nuke : public OVBehaviour {
public:
    float TimeToFall = 0.3f;  // seconds
    float AreaOfEffect = 3;   // radius of the blast, world units
    engine::Ref<engine::GameObject> _vfxExplosionNuke;  // the blast, inactive until the impact
    engine::Ref<engine::GameObject> _nuke;              // the falling part; starts at its template offset
    engine::Ref<engine::GameObject> _nukeMesh;
    engine::AssetRef<engine::Template> _vfxExplose;     // spawned on each collider destroyed

    static constexpr float kExplosionLifetime = 5;

    bool exploded() const { return exploded_; }

    void Reflect(engine::Fields& f) override;
    void Start() override;

private:
    void Impact();
    void Explode(const engine::Collider& hit);
    bool exploded_ = false;
};

}  // namespace Orvane
