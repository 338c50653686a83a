// What the menus' buttons share: the press sound, a state change after the interstitial offer,
// and a win bought with a rewarded ad.
#pragma once

#include <string>

#include "engine/scene/Ref.hpp"
#include "engine/ui/Strings.hpp"
#include "game/core/Game.hpp"

namespace engine {
class Button;
class Text;
}

namespace Orvane {

struct MenuActions {
    // "UIPop", then the interstitial offer, then `state`.
    static void GoToStateAfterAd(OVBehaviour& menu, engine::Ref<engine::Button>& button, Game::States state);
    // "UIPop", then a rewarded ad; the level is won only when the reward was earned.
    static void WinForReward(OVBehaviour& menu, engine::Ref<engine::Button>& button);
    static void PopSound(OVBehaviour& menu);
    // The level being played, "Level 12", on the home and in-game menus.
    static std::string LevelCaption(int level) { return engine::Strings::Format("level.caption", {{"level", level}}); }
    static void ShowLevel(OVBehaviour& menu, engine::Ref<engine::Text>& text);
};

}  // namespace Orvane
