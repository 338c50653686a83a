// What the home screen shows a player, read back from the trace: the battery upgrade bought, the
// settings and the no-connection screens over the game, the skins menu opened and browsed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/ui/Button.hpp"
#include "game/apps/BonusApp.hpp"
#include "game/core/GameContext.hpp"
#include "game/menus/MenuHome.hpp"
#include "game/menus/MenuSkins.hpp"
#include "game/menus/Menus.hpp"
#include "game/services/ServiceOptions.hpp"
#include "game/services/SettingManager.hpp"
#include "tests/game/BootedGame.hpp"

using namespace Orvane;
using nlohmann::json;

namespace {

class TracedTest : public testing_support::BootedGame {
public:
    Menus& menus() { return *Menus::Of(*game); }
    GameContext& context() { return game->context(); }
    SettingManager* settings() { return app->scene().FindComponent<SettingManager>(); }
    void Step(int frames) { Frames(frames); }

protected:
    void SetUp() override { tracePath = std::filesystem::path(::testing::TempDir()) / ("rh-traced-" + std::to_string(::getpid()) + ".jsonl"); }
    void TearDown() override {
        BootedGame::TearDown();
        std::filesystem::remove(tracePath);
    }
    // The trace's lines of `event` so far.
    std::vector<json> Traced(const std::string& event) {
        std::vector<json> out;
        std::ifstream in(tracePath);
        for (std::string line; std::getline(in, line);) {
            json j = json::parse(line, nullptr, false);
            if (!j.is_discarded() && j.value("event", "") == event) out.push_back(j);
        }
        return out;
    }
};

struct Seen {
    const char* name;
    std::function<void(TracedTest&)> act;
    const char* event;
    std::vector<json> lines;  // the event's lines the act writes, without frame and time
};

class WhatTheHomeScreenShows : public TracedTest, public ::testing::WithParamInterface<Seen> {};

TEST_P(WhatTheHomeScreenShows, IsTraced) {
    Boot();
    Frames(2);
    const size_t before = Traced(GetParam().event).size();
    GetParam().act(*this);
    std::vector<json> lines = Traced(GetParam().event);
    ASSERT_EQ(lines.size() - before, GetParam().lines.size());
    for (size_t i = 0; i < GetParam().lines.size(); ++i) {
        json got = lines[before + i];
        got.erase("frame");
        got.erase("time");
        json want = GetParam().lines[i];
        want["event"] = GetParam().event;
        EXPECT_EQ(got, want);
    }
}

void Press(engine::Ref<engine::Button>& b) { b->Press(); }

const Seen kSeen[] = {
    {"upgrade", [](TracedTest& t) { Press(t.menus().menuHome->bBatteryUp); },
     "battery", {{{"op", "upgrade"}, {"level", 2}}}},
    {"settings",
     [](TracedTest& t) {
         Press(t.menus().menuHome->bSetting);
         Press(t.menus().menuHome->bSetting);  // already open: nothing more to see
         Press(t.settings()->bClose);
     },
     "overlay", {{{"name", "settings"}, {"op", "shown"}}, {{"name", "settings"}, {"op", "hidden"}}}},
    {"skins",
     [](TracedTest& t) {
         Press(t.menus().menuHome->bSkins);
         t.Step(1);
         Press(t.menus().menuSkins->bNext);
         Press(t.menus().menuSkins->bPrevious);
     },
     "skins",
     {{{"op", "shown"}, {"skin", 0}, {"locked", false}},
      {{"op", "browse"}, {"skin", 1}, {"locked", true}},
      {{"op", "browse"}, {"skin", 0}, {"locked", false}}}},
    {"noConnection",
     [](TracedTest& t) {
         auto& options = t.context().Value<ServiceOptions>();
         options.forcedOnline = false;
         t.Step(2);
         options.forcedOnline = true;
         t.Step(2);
     },
     "overlay", {{{"name", "noConnection"}, {"op", "shown"}}, {{"name", "noConnection"}, {"op", "hidden"}}}},
};

// Every press on the home screen and its settings answers at once with the menus' pop, whatever it
// goes on to do (the sound switch included: it clicks before it turns the sound off).
TEST_F(TracedTest, EveryPressOfTheBonusAndTheSettingsPops) {
    Boot();
    Frames(2);
    menus().menuHome->bSetting->Press();
    Frames(1);
    SettingManager* s = settings();
    std::vector<std::pair<const char*, engine::Button*>> buttons = {
        {"sound", s->bSound.get()},           {"sound again", s->bSound.get()}, {"music", s->bMusic.get()},
        {"vibration", s->bVibration.get()},   {"reduce motion", s->bReduceMotion.get()},
        {"language", s->bLanguage.get()},     {"close", s->bClose.get()},
        {"bonus app", app->scene().FindComponent<BonusApp>()->bBonus.get()}};
    for (auto [name, button] : buttons) {
        ASSERT_TRUE(button) << name;
        auto pops = [&] {
            auto sounds = Traced("sound");
            return std::count_if(sounds.begin(), sounds.end(), [](const json& j) { return j.value("name", "") == "UIPop"; });
        };
        const auto before = pops();
        button->Press();
        Frames(3);  // past the sound's repeat guard
        EXPECT_EQ(pops(), before + 1) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Home, WhatTheHomeScreenShows, ::testing::ValuesIn(kSeen),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
