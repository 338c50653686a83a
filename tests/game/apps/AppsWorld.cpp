#include "AppsWorld.hpp"

#include "engine/scene/ComponentRegistry.hpp"

namespace apps_test {

namespace {
// Stands in for the course's side road where the course is not linked in: the app only needs a
// component registered under that name beside the road's box trigger.
class StandInSideRoad : public Orvane::OVBehaviour {};
}  // namespace

void AppsWorld::AddSideRoad(engine::Transform* parent, int i) {
    if (!engine::ComponentRegistry::IsRegistered("SideRoad"))
        engine::ComponentRegistry::Register<StandInSideRoad>("SideRoad");
    auto* road = scene.CreateGameObject("SideRoad" + std::to_string(i), parent);
    road->transform()->setPosition({3.0f + i, 0, 20.0f + 10.0f * i});
    // The side road sits one level down, beside a trigger of something else.
    auto* trigger = scene.CreateGameObject("Road", road->transform());
    auto* box = trigger->AddComponent<engine::BoxCollider>();
    box->setSize({2, 1, 8});
    box->setIsTrigger(true);
    trigger->AddComponent(engine::ComponentRegistry::Create("SideRoad"));
    auto* other = scene.CreateGameObject("Slot", road->transform());
    other->AddComponent<engine::BoxCollider>()->setIsTrigger(true);
}

}  // namespace apps_test
