// SkinManager: the catalogue of phone skins. Every skin's model is in the scene and only the
// selected one is visible; each skin also says where the app holder sits on it.
#pragma once

#include <vector>

#include "engine/scene/GameObject.hpp"
#include "game/core/OVBehaviour.hpp"

namespace Orvane {

enum class UnlockType { Free = 0, Reward = 1, Coins = 2 };

struct SkinData {
    engine::Ref<engine::GameObject> modelRef;
    UnlockType unlockType = UnlockType::Free;
    int price = 0;
    engine::Vec3 appPosOffset;
    void Reflect(engine::Fields& f);
};

// One a game: a second one removes its object at creation.
class SkinManager : public OVBehaviour {
public:
    std::vector<SkinData> skinsData;

    engine::GameObject* GetModel() const;
    const SkinData* GetSkinData() const;
    void AddSkin() { skinsData.emplace_back(); }
    void RemoveSkin(int id);
    // Only the worn skin's model visible (after browsing the others in the skins menu).
    void ShowWorn();

    void Reflect(engine::Fields& f) override { f("skinsData", skinsData); }
    void OnCreate() override {
        OVBehaviour::OnCreate();
        RegisterUnique(this);
    }
    void Start() override;
};

}  // namespace Orvane

template <>
struct engine::EnumTraits<Orvane::UnlockType> {
    static const EnumInfo& Info() {
        static const EnumInfo info{"UnlockType", {{"Free", 0}, {"Reward", 1}, {"Coins", 2}}};
        return info;
    }
};
