// The app and pickup templates in the real main scene: what each carries, how they sit on the
// phone, and that a finger, a key or a run through a pickup reaches them.
#include <gtest/gtest.h>

#include "tests/game/BootedGame.hpp"

#include <filesystem>
#include <set>

#include "engine/anim/Animator.hpp"
#include "engine/log/Log.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Camera.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/resources/Template.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/apps/AppRegistry.hpp"
#include "game/apps/Battery.hpp"
#include "game/apps/BtApp.hpp"
#include "game/apps/BtDiscord.hpp"
#include "game/course/AutoDestroy.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Game.hpp"
#include "game/core/Map.hpp"
#include "game/runner/Cam.hpp"
#include "game/runner/Character.hpp"
#include "game/runner/Player.hpp"
#include "game/scene/GameApp.hpp"

using namespace Orvane;
namespace fs = std::filesystem;

namespace {

// Each test starts from a freshly booted main scene and puts apps straight into the phone's row,
// without going through the tray or the menus. Nothing is playing until a test calls Play, so the
// tests that skip it look at the apps as they behave before a run.
class AppTemplatesTest : public testing_support::BootedGame {
protected:
    void SetUp() override {
        Boot();
        ASSERT_TRUE(player->appPos);
    }
    // Instantiates the template under the row, so the order of calls is the order of the apps
    // there. No frame runs here: a caller that needs the app's first frame or its layout must step
    // the game itself. A missing template fails the test and gives null.
    BtApp* Spawn(const std::string& name) {
        auto tmpl = engine::Resources::Load<engine::Template>("Apps/" + name);
        EXPECT_TRUE(tmpl) << name;
        if (!tmpl) return nullptr;
        engine::GameObject* copy = app->scene().Instantiate(*tmpl->root(), player->appPos.get());
        return copy->GetComponent<BtApp>();
    }
    // The frame between the two events lets the game see the key held down. The release stays
    // queued until the next frame, so after Key('2') then Key('3'), the release of 2 and the press
    // of 3 arrive in the same frame.
    void Key(int key) {
        engine::Input::current()->Push({engine::PlatformEvent::Type::KeyDown, 0, 0, 0, key});
        Frames(1);
        engine::Input::current()->Push({engine::PlatformEvent::Type::KeyUp, 0, 0, 0, key});
    }
    void Play() {
        game->setState(Game::States::Playing);
        Frames(1);
    }

};

TEST_F(AppTemplatesTest, EveryAppCarriesItsAbilityButtonIconPressAndFinger) {
    std::set<const engine::Sprite*> icons;
    for (const AppEntry& entry : Apps()) {
        const std::string name = entry.name;
        // The copies are not removed, so by the end of the loop the row holds one of every app,
        // which the check after the loop walks through.
        BtApp* a = Spawn(name);
        ASSERT_TRUE(a) << name;
        // Spawn returns the base type, so this is what ties the template's name to the concrete
        // class it carries.
        EXPECT_EQ(a->typeName(), name);
        EXPECT_FLOAT_EQ(a->cooldown, 0.5f) << name;
        EXPECT_EQ(a->hp, 1) << name;
        ASSERT_TRUE(a->bAction) << name;
        auto* image = a->bAction->gameObject()->GetComponent<engine::Image>();
        ASSERT_TRUE(image && image->sprite) << name;
        icons.insert(image->sprite.get());
        ASSERT_TRUE(a->finger) << name;
        // Still hidden here because no frame has run since the spawn; the same finger is expected
        // to show after the first one.
        EXPECT_FALSE(a->finger->activeSelf()) << name;
        EXPECT_TRUE(a->gameObject()->GetComponent<engine::Animator>()) << name;
    }
    // The picture is the app's identity in the unlock schedule: one each.
    EXPECT_EQ(icons.size(), Apps().size());
    Frames(1);  // their first frame, on level 1
    for (engine::Transform* t : player->appPos->children())
        EXPECT_TRUE(t->gameObject()->GetComponent<BtApp>()->finger->activeSelf()) << t->gameObject()->name;
}

TEST_F(AppTemplatesTest, APressPlaysTheActionStateAndGreysTheButtonWhileCooling) {
    Play();
    BtApp* a = Spawn("BtShape");
    Frames(1);
    a->bAction->Press();
    Frames(2);
    auto* animator = a->gameObject()->GetComponent<engine::Animator>();
    EXPECT_TRUE(animator->IsInState("Action"));
    EXPECT_FALSE(a->bAction->interactable());
    // Comes to 36 frames at 60 a second, just past the 0.5 s cooldown (30 frames) that every app
    // template is checked to have.
    Seconds(0.6);
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_TRUE(a->bAction->interactable());
    // The press state must hand the button back at its full size, or repeated taps would leave it
    // distorted.
    EXPECT_EQ(a->bAction->transform()->localScale(), engine::Vec3::One());
}

TEST_F(AppTemplatesTest, ThreeAppsFitTheRowAndAFingerOnTheScreenTapsOne) {
    Play();
    std::vector<BtApp*> apps = {Spawn("BtJump"), Spawn("BtSpeed"), Spawn("BtGPS")};
    Frames(2);  // laid out
    auto* row = static_cast<engine::RectTransform*>(player->appPos.get());
    engine::Vec3 rowCorners[4];
    // Corners 0 and 2 are diagonal opposites, so their x values bound the row from left to right;
    // the small tolerance below absorbs float rounding.
    row->GetWorldCorners(rowCorners);
    for (BtApp* a : apps) {
        engine::Vec3 c[4];
        static_cast<engine::RectTransform*>(a->transform())->GetWorldCorners(c);
        EXPECT_GE(c[0].x, rowCorners[0].x - 1e-3f);
        EXPECT_LE(c[2].x, rowCorners[2].x + 1e-3f);
    }
    // Tap the middle app where the camera shows it, once the camera runs steadily behind the runner.
    Seconds(1);
    // Read only after the wait, since the projected point is good only for where the row and
    // camera stand now.
    engine::Vec3 c[4];
    static_cast<engine::RectTransform*>(apps[1]->bAction->transform())->GetWorldCorners(c);
    engine::Camera* lens = app->scene().FindComponent<Cam>()->ovCamera.get();
    engine::Vec3 screen = lens->WorldToScreenPoint((c[0] + c[2]) * 0.5f);
    float base = player->character->speedBase;
    using T = engine::PlatformEvent::Type;
    // Down and up go in separate frames, so the game sees a finger held and then lifted.
    engine::Input::current()->Push({T::PointerDown, 1, screen.x, screen.y, 0});
    Frames(1);
    engine::Input::current()->Push({T::PointerUp, 1, screen.x, screen.y, 0});
    Frames(1);
    // Tripled speed is the speed app's own effect, so it tells that the middle app took the tap
    // and not a neighbour.
    EXPECT_FLOAT_EQ(player->character->runSpeed, base * 3);
}

TEST_F(AppTemplatesTest, NumberKeysTapTheAppsInTheirOrder) {
    Play();
    Spawn("BtJump");
    Spawn("BtSpeed");
    Frames(1);
    float base = player->character->speedBase;
    Key('2');
    EXPECT_FLOAT_EQ(player->character->runSpeed, base * 3);
    Key('3');  // no third app: nothing
    Key('1');
    Frames(2);
    EXPECT_GT(player->character->rb()->velocity().y, 4.0f);
}

TEST_F(AppTemplatesTest, RunningThroughABatteryChargesPushesAndWidensTheView) {
    Play();
    auto tmpl = engine::Resources::Load<engine::Template>("Pickups/Battery");
    ASSERT_TRUE(tmpl);
    auto* pickup = app->scene().Instantiate(*tmpl->root(), game->map()->transform(), engine::Vec3{0, 0, 15});
    ASSERT_TRUE(pickup->GetComponent<Battery>());
    engine::Camera* lens = app->scene().FindComponent<Cam>()->ovCamera.get();
    const float baseFov = lens->fieldOfView;
    player->timer = 1;
    // The wider view and the push fade again, so the peaks are kept frame by frame; reading them
    // after the loop could miss both.
    float widest = baseFov, fastest = 0;
    bool burst = false;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        widest = std::max(widest, lens->fieldOfView);
        fastest = std::max(fastest, player->character->rb()->velocity().z);
        burst = burst || app->scene().Find("BatteryBurst");
    }
    // An exact sum: the bonus is added once, and nothing else changes the timer during these 60
    // frames. The pickup is read here, so its object has to outlive being collected.
    EXPECT_FLOAT_EQ(player->timer, 1 + pickup->GetComponent<Battery>()->timerBonus);
    EXPECT_FALSE(player->isBoosted);  // left the pickup behind
    EXPECT_GT(widest, baseFov + 5);
    EXPECT_GT(fastest, 4.0f);
    EXPECT_TRUE(burst);
    EXPECT_EQ(game->state(), Game::States::Playing);  // still on the road
}

TEST_F(AppTemplatesTest, WhatTheAttackAppsThrowIsSeenAndReportsItsContacts) {
    // Inactive children count too, as the templates are inspected as loaded, without being
    // instantiated.
    auto shown = [](const engine::GameObject& root) {
        return !root.GetComponentsInChildren<engine::MeshRenderer>(true).empty() ||
               !root.GetComponentsInChildren<engine::ParticleSystem>(true).empty();
    };
    for (const char* name : {"Effects/FireBall", "Effects/CharaDiscord"}) {
        auto t = engine::Resources::Load<engine::Template>(name);
        ASSERT_TRUE(t) << name;
        const engine::GameObject& root = *t->root();
        auto* rb = root.GetComponent<engine::Rigidbody>();
        ASSERT_TRUE(rb) << name;
        EXPECT_FALSE(rb->isKinematic) << name << ": a kinematic body hears no contact with a static obstacle";
        EXPECT_TRUE(root.GetComponent<engine::SphereCollider>()) << name;
        EXPECT_TRUE(shown(root)) << name;
        EXPECT_NE(root.layer, engine::Layers::Player) << name;
    }
    for (const char* name : {"Effects/Explosion", "Effects/ElecShock", "Effects/CrowdPop"}) {
        auto t = engine::Resources::Load<engine::Template>(name);
        ASSERT_TRUE(t) << name;
        EXPECT_TRUE(shown(*t->root())) << name;
        EXPECT_TRUE(t->root()->GetComponent<AutoDestroy>()) << name << " must go by itself";
    }
    for (auto* fx : {player->character->fxPhoto.get(), player->character->fxRainbowTrails.get(),
                     player->character->fxStarsTrails.get()}) {
        ASSERT_TRUE(fx);
        auto* ps = fx->GetComponent<engine::ParticleSystem>();
        ASSERT_TRUE(ps) << fx->name;
        // Either a steady rate or at least one burst will do, as a one-shot effect may have no
        // rate at all.
        EXPECT_TRUE(ps->rateOverTime > 0 || !ps->bursts.empty()) << fx->name << " emits nothing";
    }
}

TEST_F(AppTemplatesTest, TheCrowdAppCountsOnItsBadge) {
    // The cast relies on the template carrying this very class, which the type name check in the
    // first test covers.
    auto* crowd = static_cast<BtDiscord*>(Spawn("BtDiscord"));
    ASSERT_TRUE(crowd && crowd->tChara);
    EXPECT_EQ(crowd->tChara->text, "1");
    EXPECT_EQ(crowd->tChara->transform()->parent()->gameObject()->name, "Badge");
    // Long enough for one step of the count and too short for a second, so the badge must read
    // exactly 2.
    Seconds(1.6);
    EXPECT_EQ(crowd->tChara->text, "2");
}

TEST_F(AppTemplatesTest, NumberKeysTapTheAttackAppsToo) {
    Play();
    Spawn("BtDiscord");
    Spawn("BtElec");
    Spawn("BtTime");
    Frames(1);
    std::vector<std::string> taps;
    int sink = engine::Log::AddSink([&](engine::LogLevel, std::string_view text) {
        // The prefix is 19 characters long with its trailing space, so the rest of the line is the
        // app's name; change both together.
        if (text.rfind("App button clicked ", 0) == 0) taps.emplace_back(text.substr(19));
    });
    // Pressed out of row order on purpose: the expected list then follows the keys, and cannot
    // match by merely repeating the spawn order.
    Key('2');
    Key('3');
    Key('1');
    Frames(1);
    // The sink writes into the local list by reference, so it must be gone before the list is.
    engine::Log::RemoveSink(sink);
    EXPECT_EQ(taps, (std::vector<std::string>{"BtElec", "BtTime", "BtDiscord"}));
}

}  // namespace
