// Battery pickups (charge, push, view, feedback, the one latch for all pickups) and the battery
// gauge (fill, colour, blinking, off, bounce).
#include "AppsWorld.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "engine/ui/Image.hpp"
#include "game/apps/Battery.hpp"

namespace apps_test {
namespace {

class BatteryTest : public AppsWorld {
protected:
    // A pickup trigger at `at`, ahead of the runner unless told otherwise.
    Orvane::Battery* AddPickup(Vec3 at = {0, 0.5f, 0}) {
        auto* go = scene.CreateGameObject("Battery");
        // Inactive until the collider and all fields are set, so the pickup does not come alive
        // half configured.
        go->SetActive(false);
        go->transform()->setPosition(at);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->setIsTrigger(true);
        box->setSize({2, 2, 2});
        auto* pickup = go->AddComponent<Orvane::Battery>();
        pickup->timerBonus = 3;
        // Deliberately not of length 1. With a force of 4 the push must give a speed of 4; a
        // direction used without normalising would give 8.
        pickup->direction = {0, 0, 2};
        pickup->force = 4;
        go->SetActive(true);
        return pickup;
    }
    engine::Collider& runnerCollider() { return *character->col(); }
};

TEST_F(BatteryTest, StayingInsideChargesOncePushesAndWidensTheView) {
    TraceRecorder trace;
    body->useGravity = false;
    auto* pickup = AddPickup();
    player->timer = 5;
    // Every component differs from the expected result of 0, 0 and 4. A push simply added to this
    // velocity would leave the sideways and downward parts and give 2 + 4 = 6 along z.
    body->setVelocity({1, -2, 2});
    pickup->OnTriggerStay(runnerCollider());
    for (int i = 0; i < 20; ++i) pickup->OnTriggerStay(runnerCollider());
    // Twenty-one calls in a row add the bonus of 3 once: 5 becomes 8. The isBoosted flag on the
    // player is the latch that holds the later calls back.
    EXPECT_FLOAT_EQ(player->timer, 8);
    EXPECT_TRUE(player->isBoosted);
    Frames(1);
    // Mass 1: the impulse is the new velocity, along the normalised direction.
    EXPECT_NEAR(body->velocity().x, 0, 1e-4f);
    EXPECT_NEAR(body->velocity().y, 0, 1e-4f);
    EXPECT_NEAR(body->velocity().z, 4, 1e-3f);
    auto sounds = trace.Events("sound");
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0]["name"], "Woosh");
    EXPECT_GE(sounds[0]["pitch"].get<float>(), 0.9f);
    EXPECT_LE(sounds[0]["pitch"].get<float>(), 1.1f);
    auto haptics = trace.Events("haptic");
    ASSERT_EQ(haptics.size(), 1u);
    EXPECT_EQ(haptics[0]["kind"], "light");

    // With the frame above, this is about half a second after the pickup, when the view is at its
    // widest, 64 + 10 = 74. The same time again brings it back to 64.
    Seconds(0.48);
    EXPECT_NEAR(lens->fieldOfView, 74, 0.1f);
    Seconds(0.5);
    EXPECT_NEAR(lens->fieldOfView, 64, 0.1f);
}

// The forward speed of 20 is above the pickup's 4 and stays, but the sideways 3 is still removed,
// so the velocity is lined up with the push even when nothing is added.
TEST_F(BatteryTest, ThePushNeverSlowsARunnerAlreadyFasterAlongIt) {
    body->useGravity = false;
    auto* pickup = AddPickup();
    body->setVelocity({3, 0, 20});  // the phone sliding flat after the battery died
    pickup->OnTriggerStay(runnerCollider());
    Frames(1);
    EXPECT_NEAR(body->velocity().z, 20, 1e-3f);
    EXPECT_NEAR(body->velocity().x, 0, 1e-4f);
}

// The bonus would take 13 to 16, so the result must stop at the maximum of 14.
TEST_F(BatteryTest, ChargeIsCappedAtTheFullBattery) {
    auto* pickup = AddPickup();
    player->maxTime = 14;
    player->timer = 13;
    pickup->OnTriggerStay(runnerCollider());
    EXPECT_FLOAT_EQ(player->timer, 14);
}

TEST_F(BatteryTest, OnlyTheRunnerTakesAPickup) {
    auto* pickup = AddPickup();
    auto* stone = scene.CreateGameObject("Stone");
    auto* col = stone->AddComponent<engine::SphereCollider>();
    player->timer = 1;
    pickup->OnTriggerStay(*col);
    pickup->OnTriggerExit(*col);
    EXPECT_FLOAT_EQ(player->timer, 1);
    pickup->OnTriggerStay(runnerCollider());  // the runner's collider is on an untagged child
    pickup->OnTriggerExit(*col);              // something else leaving opens nothing
    EXPECT_TRUE(player->isBoosted);
}

// The latch sits on the player and not on the pickup, so while the first holds it the second is
// refused and the charge stays at 3. Leaving the first releases it, and the second then adds its
// own 3 to make 6.
TEST_F(BatteryTest, LeavingOnePickupLetsAnOverlappingOneFire) {
    auto* first = AddPickup();
    auto* second = AddPickup({0, 0.5f, 1});
    player->timer = 0;
    first->OnTriggerStay(runnerCollider());
    second->OnTriggerStay(runnerCollider());
    EXPECT_FLOAT_EQ(player->timer, 3);
    first->OnTriggerExit(runnerCollider());
    EXPECT_FALSE(player->isBoosted);
    second->OnTriggerStay(runnerCollider());
    EXPECT_FLOAT_EQ(player->timer, 6);
}

TEST_F(BatteryTest, APickupDuringAWideningStartsAgainFromTheCurrentView) {
    auto* pickup = AddPickup();
    pickup->OnTriggerStay(runnerCollider());
    Seconds(0.6);  // on the way back down to 64
    float now = lens->fieldOfView;
    ASSERT_LT(now, 74);
    ASSERT_GT(now, 64);
    // Leaving first is what releases the latch; without it the next call would be ignored and the
    // view would go on narrowing.
    pickup->OnTriggerExit(runnerCollider());
    pickup->OnTriggerStay(runnerCollider());
    Frames(1);
    EXPECT_GT(lens->fieldOfView, now);  // widening again at once, not first sinking to 64
    Seconds(0.46);
    EXPECT_NEAR(lens->fieldOfView, 74, 0.2f);
}

// Here the physics step calls the trigger methods, not the test. The trigger spans z from 0.5 to
// 2.5, and the capsule's front starts at 0.2, so at 5 units per second the runner is inside after
// about 0.06 s, well within the 0.3 s.
TEST_F(BatteryTest, TheRunnerPassingThroughTakesItInThePhysicsStep) {
    body->useGravity = false;
    auto* pickup = AddPickup({0, 0.5f, 1.5f});
    pickup->vfx = engine::AssetRef<engine::Template>("Pickups/BatteryBurst");
    player->timer = 2;
    body->setVelocity({0, 0, 5});
    Seconds(0.3);
    EXPECT_FLOAT_EQ(player->timer, 5);
    EXPECT_TRUE(player->isBoosted);
    engine::GameObject* burst = scene.Find("BatteryBurst");
    ASSERT_TRUE(burst);
    EXPECT_NEAR(burst->transform()->position().z, 1.5f, 1e-4f);
    // The effect removes itself later, so its end is watched through a Ref, as the plain pointer
    // would then be stale.
    engine::Ref<engine::GameObject> burstRef(burst);
    Seconds(1.2);  // pushed on at 4 m/s: out of the trigger
    EXPECT_FALSE(player->isBoosted);
    EXPECT_FLOAT_EQ(player->timer, 5);
    Seconds(1.0);
    EXPECT_FALSE(burstRef);  // the effect went after its burst
}

TEST_F(BatteryTest, PickupBouncesTheGauge) {
    auto* pickup = AddPickup();
    engine::Transform* bg = batteryScreen->batteryBg.get();
    pickup->OnTriggerStay(runnerCollider());
    Frames(2);
    EXPECT_GT(bg->localScale().x, 1.01f);
    Seconds(0.12);
    EXPECT_EQ(bg->localScale(), Vec3::One());
}

using BatteryScreenTest = AppsWorld;

TEST_F(BatteryScreenTest, FillFollowsTheChargeOverOneFrameInTheGradientsColour) {
    engine::Image* bar = batteryScreen->batteryFill.get();
    Frames(1);
    batteryScreen->Fill(0.75f);
    Frames(1);
    EXPECT_NEAR(bar->fillAmount(), 0.75f, 1e-4f);
    EXPECT_NEAR(bar->color.r, 0.25f, 1e-3f);
    EXPECT_NEAR(bar->color.g, 0.75f, 1e-3f);
    EXPECT_FALSE(batteryScreen->blinking());
}

TEST_F(BatteryScreenTest, LowChargeBlinksUntilTheChargeRisesAgain) {
    engine::Image* bar = batteryScreen->batteryFill.get();
    Frames(1);
    batteryScreen->Fill(0.34f);
    EXPECT_FALSE(batteryScreen->blinking());
    batteryScreen->Fill(0.333f);  // exactly at the threshold it blinks
    EXPECT_TRUE(batteryScreen->blinking());
    EXPECT_TRUE(bar->enabled());
    Seconds(0.22);  // on for 0.2 s
    EXPECT_FALSE(bar->enabled());
    Seconds(0.1);  // off for 0.1 s
    EXPECT_TRUE(bar->enabled());
    Seconds(0.2);
    EXPECT_FALSE(bar->enabled());
    batteryScreen->Fill(0.34f);
    EXPECT_FALSE(batteryScreen->blinking());
    EXPECT_TRUE(bar->enabled());
    // Longer than three full blinks of 0.3 s, so a blink still running would very likely be caught
    // or leave the bar hidden.
    Seconds(1);
    EXPECT_TRUE(bar->enabled());
}

// At 0.25 s the bar is hidden and due back at 0.3 s. Off has to cancel that pending return, or the
// bar would reappear during the following second.
TEST_F(BatteryScreenTest, OffInTheMiddleOfABlinkKeepsTheBarHidden) {
    engine::Image* bar = batteryScreen->batteryFill.get();
    Frames(1);
    batteryScreen->Fill(0.1f);
    Seconds(0.25);  // hidden half
    batteryScreen->Off();
    EXPECT_FALSE(batteryScreen->blinking());
    Seconds(1);
    EXPECT_FALSE(bar->enabled());
}

// Activating the screen again must undo the hiding done by Off, without a new call to Fill.
TEST_F(BatteryScreenTest, ShowingTheScreenShowsTheBar) {
    batteryScreen->Off();
    batteryScreen->gameObject()->SetActive(false);
    batteryScreen->gameObject()->SetActive(true);
    EXPECT_TRUE(batteryScreen->batteryFill->enabled());
}

// The blink starts from the bar's current state. A hidden bar waits out the 0.1 s off time, so it
// is still hidden at 0.06 s and shown at 0.12 s; a visible one would begin with its 0.2 s on time.
TEST_F(BatteryScreenTest, ABlinkStartedWhileHiddenWaitsItsHiddenTimeFirst) {
    engine::Image* bar = batteryScreen->batteryFill.get();
    Frames(1);
    bar->setEnabled(false);
    batteryScreen->Fill(0.2f);
    Seconds(0.06);
    EXPECT_FALSE(bar->enabled());
    Seconds(0.06);
    EXPECT_TRUE(bar->enabled());
}

}  // namespace
}  // namespace apps_test
