// CharaDiscord: a follower let loose by BtDiscord. It picks the nearest free obstacle ahead of the
// runner, turns to it once and rushes straight on; it blows up with the first obstacle it touches
// and releases its own target's mark if that was another one. With nothing left to rush it blows
// up where it is. It moves by its transform; its body only reports the contacts.
#pragma once

#include "engine/resources/Resources.hpp"
#include "engine/resources/Template.hpp"
#include "engine/scene/GameObject.hpp"
#include "game/core/OVBehaviour.hpp"

namespace Orvane {

class CharaDiscord : public OVBehaviour {
public:
    static constexpr int kLayer = 13;
    engine::AssetRef<engine::Template> fxExplose;
    float speed = 30;

    engine::GameObject* target() const { return _target.get(); }

    void Reflect(engine::Fields& f) override;
    void OnCreate() override;
    void Start() override;
    void Update() override;
    void OnContact(const engine::Contact& contact) override;

private:
    void ChooseTarget();
    void Explode(const engine::Vec3& at);
    engine::Ref<engine::GameObject> _target;
    bool _selected = false;
};

}  // namespace Orvane
