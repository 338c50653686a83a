// BtCallPresident: calls the president. The call screen it opens above the phone does the rest
// (the comic call and the nuke on the nearest obstacle ahead).
#pragma once

#include "engine/resources/Resources.hpp"
#include "engine/resources/Template.hpp"
#include "game/apps/BtApp.hpp"

namespace Orvane {

class BtCallPresident : public BtApp {
public:
    engine::AssetRef<engine::Template> Template_CallPresident;

    static constexpr float kSureReach = 40;  // metres: the nuke lands before the runner gets there

    static constexpr AppFacts kFacts{.use = AppUse::ClearAll, .reach = kSureReach};

    void Action() override;
    void Reflect(engine::Fields& f) override;
};

}  // namespace Orvane
