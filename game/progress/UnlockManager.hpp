// UnlockManager: the app unlock schedule. Which map first hands out which app, derived once from
// the gates of every map template in catalogue order; the win menu draws the road of levels from it.
// It is read from the index the build writes next to the maps (UnlockIndex), and built from the
// whole maps only when that index does not match them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vec.hpp"
#include "engine/render/Texture.hpp"
#include "engine/resources/Template.hpp"
#include "game/core/OVBehaviour.hpp"

namespace Orvane {

struct AppUnlockInfo {
    std::shared_ptr<engine::Sprite> app;  // the picture on the app's button
    engine::Color appColor;                // its tint: the picture as the player sees it
    std::string map;                       // the name of the map whose gates first hand it out ("Map7")
    std::string appTemplate;               // the app the gate names ("Apps/BtSpeed")
    // The map's number, read back from its name; -1 when the name is not "Map" + digits.
    int MapNumber() const;
    bool operator==(const AppUnlockInfo&) const = default;
};

// One a game: a second one removes its object at creation.
class UnlockManager : public OVBehaviour {
public:
    // The schedule, made on first use: the win menu and a later level's app intros need it, the
    // first frame does not.
    const std::vector<AppUnlockInfo>& Unlocks();
    void OnCreate() override {
        OVBehaviour::OnCreate();
        RegisterUnique(this);
    }
    void Start() override;
    // Builds the schedule from an ordered list of map templates (the catalogue's, in its order).
    static std::vector<AppUnlockInfo> Build(const std::vector<std::shared_ptr<engine::Template>>& maps);
    // Fills an entry's picture from its app template; false when the app or its picture is missing.
    static bool ResolvePicture(AppUnlockInfo& entry);
    // True when the schedule was read from the index.
    bool fromIndex() { Unlocks(); return fromIndex_; }

private:
    void Make();
    std::vector<AppUnlockInfo> unlocks_;
    bool made_ = false;
    bool fromIndex_ = false;
};

}  // namespace Orvane
