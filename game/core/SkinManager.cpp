/*
 * Checks the stored skin index against the catalogue and shows the matching model. Start unlocks
 * the free skins before it tests the stored choice, so a free skin passes that test.
 */
#include "game/core/SkinManager.hpp"

#include "game/core/DataManager.hpp"

namespace Orvane {

void SkinData::Reflect(engine::Fields& f) {
    f("modelRef", modelRef);
    f("unlockType", unlockType);
    f("price", price);
    f("appPosOffset", appPosOffset);
}

engine::GameObject* SkinManager::GetModel() const {
    const SkinData* d = GetSkinData();
    return d ? d->modelRef.get() : nullptr;
}

const SkinData* SkinManager::GetSkinData() const {
    int c = dataManager()->GetCurrentSkin();
    if (c < 0 || static_cast<size_t>(c) >= skinsData.size()) return nullptr;
    // Points into skinsData, so adding or removing a skin can invalidate it; do not keep it.
    return &skinsData[static_cast<size_t>(c)];
}

void SkinManager::RemoveSkin(int id) {
    // Later skins move down one index: after removing 1, the old 2 is 1.
    if (id >= 0 && static_cast<size_t>(id) < skinsData.size()) skinsData.erase(skinsData.begin() + id);
}

void SkinManager::ShowWorn() {
    // Null when the stored index is out of range, which hides every model.
    const SkinData* worn = GetSkinData();
    for (SkinData& d : skinsData)
        if (d.modelRef) d.modelRef->SetActive(&d == worn);
}

void SkinManager::Start() {
    DataManager* dm = dataManager();
    for (size_t i = 0; i < skinsData.size(); ++i) {
        if (skinsData[i].modelRef) skinsData[i].modelRef->SetActive(false);
        if (skinsData[i].unlockType == UnlockType::Free) dm->UnlockSkin(static_cast<int>(i), true);
    }
    int c = dm->GetCurrentSkin();
    // A stored skin that is locked, or beyond the catalogue, falls back to the first one.
    if (!dm->IsSkinUnlocked(c) || c < 0 || static_cast<size_t>(c) >= skinsData.size()) {
        dm->SetCurrentSkin(0);
        c = 0;
    }
    // The range is tested again because 0 is still out of range in an empty catalogue.
    if (static_cast<size_t>(c) < skinsData.size() && skinsData[c].modelRef) skinsData[c].modelRef->SetActive(true);
}

}  // namespace Orvane
