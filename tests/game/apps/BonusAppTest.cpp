// The bonus offer: a roll of thirteen icons on each map load that settles on the app drawn, cut
// short when the offer goes off screen or a run starts, and the grant after a watched ad that
// stays on the phone for three runs.
#include <algorithm>
#include <set>

#include "AppsWorld.hpp"
#include "engine/time/Random.hpp"
#include "game/apps/BonusApp.hpp"
#include "game/services/AdsManager.hpp"

namespace apps_test {
namespace {

class BonusAppTest : public AppsWorld {
protected:
    void SetUp() override {
        AppsWorld::SetUp();
        engine::Random::Seed(7);
        auto* services = scene.Find("OVManager");
        scene.CreateGameObject("Ads", services->transform())->AddComponent<Orvane::AdsManager>();
        auto* go = scene.CreateGameObject("BonusApp");
        go->SetActive(false);
        offer = go->AddComponent<Orvane::BonusApp>();
        for (const char* name : {"BtJump", "BtSpeed", "BtWifi"})
            offer->apps.emplace_back(std::string("Apps/") + name);
        auto* button = scene.CreateGameObject("bBonus", go->transform());
        offer->bBonus = button->AddComponent<engine::Button>();
        auto* icon = scene.CreateGameObject("iApp", button->transform());
        engine::RectTransform::Ensure(icon);
        offer->iApp = icon->AddComponent<engine::Image>();
        go->SetActive(true);
        Frames(1);  // its first frame: it listens to the game
    }
    // A new map, and the frame in which it announces itself (the roll starts there).
    void LoadMap() {
        CreateMap();
        Frames(1);
    }
    static const engine::Sprite* IconOf(const engine::Template& app) {
        auto* bt = app.root()->GetComponent<Orvane::BtApp>();
        return bt->bAction->gameObject()->GetComponent<engine::Image>()->sprite.get();
    }
    int Rolls(const TraceRecorder& trace) const {
        int n = 0;
        for (auto& s : trace.Sounds()) n += s == "WooshSmall";
        return n;
    }
    std::vector<Orvane::BtApp*> Phone() const {
        std::vector<Orvane::BtApp*> out;
        for (engine::Transform* t : appPos->children())
            if (auto* a = t->gameObject()->GetComponent<Orvane::BtApp>(); a && !t->gameObject()->destroying()) out.push_back(a);
        return out;
    }
    Orvane::BonusApp* offer = nullptr;
};

TEST_F(BonusAppTest, EachMapLoadRollsThirteenIconsAndSettlesOnTheAppDrawn) {
    TraceRecorder trace;
    LoadMap();
    ASSERT_TRUE(offer->offered());
    EXPECT_TRUE(offer->rolling());
    std::set<const engine::Sprite*> shown;
    for (int i = 0; i < 66; ++i) {  // to 1.32 s
        shown.insert(offer->iApp->sprite.get());
        Frames(1);
    }
    EXPECT_EQ(Rolls(trace), 13);
    EXPECT_FALSE(offer->rolling());
    EXPECT_GT(shown.size(), 1u);  // it did spin
    for (auto& s : trace.Events("sound")) EXPECT_TRUE(s["pitch"] >= 1.5 && s["pitch"] <= 1.75);
    Seconds(0.04);  // 1.36 s
    EXPECT_EQ(offer->iApp->sprite.get(), IconOf(*offer->offered()));
    Seconds(1);
    EXPECT_EQ(Rolls(trace), 13);
}

TEST_F(BonusAppTest, DisablingMidRollStopsItOnTheAppDrawn) {
    LoadMap();
    Seconds(0.5);
    TraceRecorder trace;
    offer->gameObject()->SetActive(false);
    EXPECT_EQ(offer->iApp->sprite.get(), IconOf(*offer->offered()));
    Seconds(1.5);
    EXPECT_EQ(Rolls(trace), 0);
    EXPECT_EQ(offer->iApp->sprite.get(), IconOf(*offer->offered()));
}

TEST_F(BonusAppTest, ARunStartingMidRollStopsTheSpinButTheIconStillSettles) {
    LoadMap();
    Seconds(0.5);
    TraceRecorder trace;
    Play();
    Seconds(0.82);  // 1.32 s
    EXPECT_EQ(Rolls(trace), 0);
    Seconds(0.06);
    EXPECT_EQ(offer->iApp->sprite.get(), IconOf(*offer->offered()));
}

TEST_F(BonusAppTest, AWatchedAdGrantsTheAppForThreeRunsAndRollsAgain) {
    LoadMap();
    Seconds(1.5);
    const engine::Template* drawn = offer->offered();
    TraceRecorder trace;
    offer->bBonus->Press();
    auto apps = Phone();
    ASSERT_EQ(apps.size(), 1u);
    EXPECT_EQ(apps[0]->gameObject()->name, drawn->root()->name);
    EXPECT_EQ(apps[0]->hp, 3);
    Frames(1);
    EXPECT_EQ(apps[0]->transform()->localScale(), Vec3::One());  // at full size, no pop
    std::vector<nlohmann::json> added;
    for (auto& e : trace.Events("app"))
        if (e["op"] == "added") added.push_back(e);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0]["by"], "bonus");
    EXPECT_TRUE(offer->rolling());  // a new offer
    EXPECT_EQ(trace.Events("bonus").at(0)["op"], "offer");
    engine::Ref<Orvane::BtApp> granted(apps[0]);
    for (int run = 1; run <= 2; ++run) {  // the coming run and the next map's ...
        CreateMap();
        Frames(1);
        EXPECT_TRUE(granted) << "map " << run;
    }
    CreateMap();  // ... and the third map after the grant is built without it
    Frames(1);
    EXPECT_FALSE(granted);
}

// However many ads the player watches in a row, three apps ride along at most (with a busy
// level's gates, seven: all on the screen); the offer comes back as they wear out.
TEST_F(BonusAppTest, TheOfferWaitsWhileThePhoneCarriesThreeAppsAndComesBackAsTheyWearOut) {
    LoadMap();
    Seconds(1.5);
    TraceRecorder trace;
    for (int i = 0; i < 5; ++i) {
        offer->bBonus->Press();
        Frames(1);
    }
    EXPECT_EQ(Phone().size(), 3u);
    EXPECT_FALSE(offer->bBonus->interactable());
    auto bonus = trace.Events("bonus");
    EXPECT_EQ(std::count_if(bonus.begin(), bonus.end(), [](auto& e) { return e["op"] == "full"; }), 1);
    for (int run = 1; run <= 2; ++run) {
        CreateMap();
        Frames(1);
        EXPECT_FALSE(offer->bBonus->interactable()) << "map " << run;
    }
    CreateMap();  // the three have worn out
    Frames(1);
    EXPECT_TRUE(Phone().empty());
    EXPECT_TRUE(offer->bBonus->interactable());
}

TEST_F(BonusAppTest, ARefusedAdGrantsNothing) {
    LoadMap();
    Seconds(1.5);
    Orvane::GameContext::Of(scene).Value<Orvane::ServiceOptions>().ads = Orvane::AdsPolicy::Fail;
    TraceRecorder trace;
    offer->bBonus->Press();
    Frames(1);
    EXPECT_TRUE(Phone().empty());
    EXPECT_FALSE(offer->rolling());
    EXPECT_TRUE(trace.Events("app").empty());
}

}  // namespace
}  // namespace apps_test
