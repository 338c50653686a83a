// The phone's settings and messaging screens: the settings screen's four steps within three either
// way, its counters started again with each map, and both apps opening their screen and the backs
// closing it.
#include "ScreensWorld.hpp"
#include "game/apps/BtSettings.hpp"
#include "game/apps/BtWhatsPhone.hpp"
#include "game/screens/ScreenSettings.hpp"
#include "game/screens/WhatsPhone.hpp"

namespace screens_test {
namespace {

// Builds bare settings and messaging screens under the character and opens them through their
// apps' buttons. Size steps are read back from the model's scale, speed steps from the run speed
// and the lens's field of view, and both from the counters on the settings component. SetUp wires
// the buttons and hands the screens to the player before play starts. The trace then shows which
// presses counted, through their sounds and screen events.
class PhoneScreensTest : public ScreensWorld {
protected:
    void SetUp() override {
        ScreensWorld::SetUp();
        auto* s = Screen("ScreenSettings");
        settings = s->AddComponent<Orvane::ScreenSettings>();
        settings->bBack = AddButton(s, "bBack");
        settings->bSizePlus = AddButton(s, "bSizePlus");
        settings->bSizeMinus = AddButton(s, "bSizeMinus");
        settings->bSpeedPlus = AddButton(s, "bSpeedPlus");
        settings->bSpeedMinus = AddButton(s, "bSpeedMinus");
        auto* w = Screen("ScreenWhatsPhone");
        whatsPhone = w->AddComponent<Orvane::WhatsPhone>();
        whatsPhone->bBack = AddButton(w, "bBack");
        player->screenSettings = s;
        player->screenWhatsPhone = w;
        // The screens hang under the same character but were added later, so child 0 is still the
        // model.
        model = character->transform()->GetChild(0);
        Play();
    }
    engine::GameObject* Screen(const std::string& name) {
        auto* go = scene.CreateGameObject(name, character->transform());
        // Switched off before its component is added, so the buttons can be assigned first and the
        // screen's first frame comes only when an app opens it.
        go->SetActive(false);
        return go;
    }
    engine::Button* AddButton(engine::GameObject* screen, const std::string& name) {
        return scene.CreateGameObject(name, screen->transform())->AddComponent<engine::Button>();
    }
    // Opens the settings screen through its app and lets its first frame run.
    void OpenSettings() {
        // The app is spawned once and reused; a test whose app has gone must set the pointer to
        // null to get a new one.
        if (!settingsApp) settingsApp = SpawnApp<Orvane::BtSettings>("BtSettings");
        // The app gets a frame of its own before its button is pressed.
        Frames(1);
        settingsApp->bAction->Press();
        Frames(1);
        ASSERT_TRUE(settings->gameObject()->activeSelf());
    }
    // Goes through the button itself, so presses on a greyed-out one have no effect and times may
    // exceed the steps left.
    void Press(engine::Ref<engine::Button>& button, int times) {
        for (int i = 0; i < times; ++i) button->Press();
    }

    Orvane::ScreenSettings* settings = nullptr;
    Orvane::WhatsPhone* whatsPhone = nullptr;
    Orvane::BtSettings* settingsApp = nullptr;
    engine::Transform* model = nullptr;
};

TEST_F(PhoneScreensTest, ThreeSizeStepsEitherWayAndNoFurther) {
    OpenSettings();
    // Each step adds 0.1 to the scale, so three lead from 1 to 1.3.
    Press(settings->bSizePlus, 3);
    EXPECT_LT((model->localScale() - Vec3{1.3f, 1.3f, 1.3f}).Length(), 1e-5f);
    EXPECT_FALSE(settings->bSizePlus->interactable());
    settings->bSizePlus->Press();  // greyed out: nothing
    EXPECT_NEAR(model->localScale().x, 1.3f, 1e-5f);
    settings->bSizeMinus->Press();
    EXPECT_TRUE(settings->bSizePlus->interactable());
    // One step down has already left the counter at 2, so five more presses go 1, 0, -1, -2, -3
    // and end exactly on the limit.
    Press(settings->bSizeMinus, 5);
    EXPECT_EQ(settings->sizeSteps(), -3);
    EXPECT_LT((model->localScale() - Vec3{0.7f, 0.7f, 0.7f}).Length(), 1e-5f);
    EXPECT_FALSE(settings->bSizeMinus->interactable());
    EXPECT_TRUE(settings->bSpeedPlus->interactable() && settings->bSpeedMinus->interactable());  // untouched
}

TEST_F(PhoneScreensTest, ThreeSpeedStepsDownSlowTheRunAndNarrowTheView) {
    OpenSettings();
    const float speed = character->runSpeed, fov = lens->fieldOfView;
    // Made after the screen is open, so the pop of opening it is not among the sounds counted
    // below.
    TraceRecorder trace;
    // The fourth press meets a greyed-out button. Three steps count, each taking 1 from the speed
    // and 2 from the field of view, and only three sounds and events follow.
    Press(settings->bSpeedMinus, 4);
    EXPECT_FLOAT_EQ(character->runSpeed, speed - 3);
    EXPECT_FLOAT_EQ(lens->fieldOfView, fov - 6);
    EXPECT_FALSE(settings->bSpeedMinus->interactable());
    EXPECT_TRUE(settings->bSpeedPlus->interactable());
    EXPECT_EQ(trace.Sounds(), std::vector<std::string>(3, "UIPop"));
    auto steps = trace.Events("screen");
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps.back()["op"], "speed");
    EXPECT_EQ(steps.back()["value"], -3);
    for (auto& s : trace.Events("sound")) {
        EXPECT_GE(s["pitch"].get<float>(), 0.8f);
        EXPECT_LE(s["pitch"].get<float>(), 1.0f);
    }
}

// The map's reset puts the phone back to full size and normal speed: the screen's steps start again
// from there, so it can shrink the phone as far as the first time, and speed it up three steps.
TEST_F(PhoneScreensTest, ANewMapUndoesTheStepsAndTheCountersStartAgain) {
    OpenSettings();
    Press(settings->bSizeMinus, 3);
    Press(settings->bSpeedPlus, 1);
    CreateMap();  // the reset of a new map; the app wears out with it
    settingsApp = nullptr;
    Frames(1);
    EXPECT_FALSE(settings->gameObject()->activeSelf());
    EXPECT_EQ(model->localScale(), Vec3::One());
    EXPECT_FLOAT_EQ(lens->fieldOfView, 64);
    OpenSettings();
    EXPECT_EQ(settings->sizeSteps(), 0);
    EXPECT_TRUE(settings->bSizeMinus->interactable());
    Press(settings->bSizeMinus, 3);
    EXPECT_LT((model->localScale() - Vec3{0.7f, 0.7f, 0.7f}).Length(), 1e-5f) << "not as small as the first time";
    const float speed = character->runSpeed;
    Press(settings->bSpeedPlus, 3);
    EXPECT_FLOAT_EQ(character->runSpeed, speed + 3);
    EXPECT_FALSE(settings->bSpeedPlus->interactable());
}

TEST_F(PhoneScreensTest, EachAppOpensItsScreenAndItsBackClosesIt) {
    // Holds either app by its base type so one loop serves both; back points to the Ref inside the
    // screen's component.
    struct Case {
        Orvane::BtApp* app;
        engine::GameObject* screen;
        engine::Ref<engine::Button>* back;
    };
    auto* whatsApp = SpawnApp<Orvane::BtWhatsPhone>("BtWhatsPhone");
    settingsApp = SpawnApp<Orvane::BtSettings>("BtSettings");
    Frames(1);
    // Taken before either screen opens and compared after both have closed.
    const Vec3 scale = model->localScale();
    const float speed = character->runSpeed, fov = lens->fieldOfView;
    for (Case c : {Case{settingsApp, settings->gameObject(), &settings->bBack},
                   Case{whatsApp, whatsPhone->gameObject(), &whatsPhone->bBack}}) {
        // A new recorder each round, so the two sounds are one for opening and one for going back.
        TraceRecorder trace;
        c.app->bAction->Press();
        EXPECT_TRUE(c.screen->activeSelf()) << c.screen->name;
        Frames(1);
        (*c.back)->Press();
        EXPECT_FALSE(c.screen->activeSelf()) << c.screen->name;
        EXPECT_EQ(trace.Sounds(), (std::vector<std::string>{"UIPop", "UIPop"})) << c.screen->name;
        auto shown = trace.Events("screen");
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[0]["op"], "shown");
        EXPECT_EQ(shown[1]["op"], "hidden");
        Seconds(0.6);  // the app's cooldown
    }
    // Opening and closing changes nothing on the runner.
    EXPECT_EQ(model->localScale(), scale);
    EXPECT_FLOAT_EQ(character->runSpeed, speed);
    EXPECT_FLOAT_EQ(lens->fieldOfView, fov);
}

}  // namespace
}  // namespace screens_test
