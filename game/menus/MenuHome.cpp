/*
 * Drives the home menu: starting a run, opening the settings or skins, and raising the battery
 * level for a rewarded ad. Start fills in the battery display and wires the buttons, while
 * OnEnable refreshes the map level whenever the menu comes back. An earned reward leads to
 * IncreaseBatteryLevel, which advances the stored level first and then lets the label and gauge
 * catch up.
 */
#include "game/menus/MenuHome.hpp"

#include "engine/math/MathUtil.hpp"
#include "engine/tween/Sequence.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Strings.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/DataManager.hpp"
#include "game/core/GameTrace.hpp"
#include "game/core/Game.hpp"
#include "game/menus/MenuActions.hpp"
#include "game/menus/MenuSkins.hpp"
#include "game/menus/Menus.hpp"
#include "game/services/AdsManager.hpp"
#include "game/services/NoInternetManager.hpp"
#include "game/services/OVManager.hpp"
#include "game/services/SettingManager.hpp"
#include "game/services/SoundManager.hpp"

namespace Orvane {

void MenuHome::Reflect(engine::Fields& f) {
    f("bPlay", bPlay);
    f("bSetting", bSetting);
    f("bBatteryUp", bBatteryUp);
    f("bSkins", bSkins);
    f("iBattery", iBattery);
    f("tLevel", tLevel);
    f("tMapLevel", tMapLevel);
}

void MenuHome::OnEnable() { MenuActions::ShowLevel(*this, tMapLevel); }

std::string MenuHome::LevelLabel(int level) { return engine::Strings::Format("home.battery", {{"level", level}}); }

// Texts already on screen keep their old language, so a language change writes both again.
void MenuHome::ShowLabels() {
    if (tLevel && dataManager()) tLevel->text = LevelLabel(dataManager()->GetBatteryLevel());
    MenuActions::ShowLevel(*this, tMapLevel);
}

void MenuHome::Start() {
    int b = dataManager()->GetBatteryLevel();
    engine::Strings::onLanguageChange().AddListener(this, [this] { ShowLabels(); });
    if (tLevel) tLevel->text = LevelLabel(b);
    // Each battery level is a tenth of the gauge: level 3 fills 0.3, and from level 10 on it stays
    // full.
    if (iBattery) iBattery->setFillAmount(engine::math::Clamp01(b * 0.1f));
    if (bBatteryUp)
        engine::Tween::Scale(bBatteryUp->transform(), 1.32f, 0.25f).SetLoops(-1, engine::LoopType::Yoyo);
    if (bPlay)
        bPlay->AddListener(this, [this] {
            MenuActions::PopSound(*this);
            // The state changes inside the ad's callback, so the run doesn't start underneath the
            // ad.
            ovManager()->adsManager()->ShowInterstitial([this] { game()->setState(Game::States::Playing); }, -1,
                                                        false);
        });
    if (bSetting) bSetting->AddListener(this, [this] { ovManager()->settingManager()->Show(); });
    if (bBatteryUp)
        bBatteryUp->AddListener(this, [this] {
            MenuActions::PopSound(*this);
            ovManager()->adsManager()->ShowRewarded([this](bool earned) {
                // An ad that ends without its reward leaves the level as it was.
                if (earned) IncreaseBatteryLevel();
            });
        });
    if (bSkins)
        bSkins->AddListener(this, [this] {
            if (Menus* menus = Menus::Of(*game())) menus->ShowOnly(menus->menuSkins.get());
        });
}

void MenuHome::IncreaseBatteryLevel() {
    int n = dataManager()->NextBatteryLevel();
    GameTrace::BatteryUpgrade(n);
    // Four yoyo legs of 0.25 s go up, down, up and down, so the label's parent is back at its old
    // scale after one second. An odd count would leave it enlarged.
    if (tLevel && tLevel->transform()->parent())
        engine::Tween::Scale(tLevel->transform()->parent(), 1.4f, 0.25f).SetLoops(4, engine::LoopType::Yoyo);
    // The new number and the gauge wait 0.2 s, by which time the pulse is under way. Going from
    // level 3 to 4, the gauge then slides from 0.3 to 0.4 in half a second.
    engine::Sequence::Create(this).AppendInterval(0.2f).AppendCallback([this, n] {
        if (tLevel) tLevel->text = LevelLabel(n);
        if (iBattery) {
            engine::Image* gauge = iBattery.get();
            engine::Tween::To<float>(
                gauge, [gauge] { return gauge->fillAmount(); }, [gauge](float v) { gauge->setFillAmount(v); },
                engine::math::Clamp01(n * 0.1f), 0.5f);
        }
    });
}

void MenuHome::LateUpdate() {
    OVManager* ov = ovManager();
    if (!ov || !ov->adsManager() || !ov->noInternetManager()) return;
    // Runs every frame the menu is up, but holds off while an ad covers the screen.
    if (!ov->adsManager()->IsInterstitialOrRewardedVisible()) ov->noInternetManager()->CheckInternet();
}

}  // namespace Orvane
