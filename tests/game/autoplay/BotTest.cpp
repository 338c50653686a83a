// The bot's decisions on small hand-made views of the road: where it steers, which app it taps
// and when, how it answers a call, and how it reads a moving obstacle's rhythm.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "game/autoplay/AppKnowledge.hpp"
#include "game/autoplay/Bot.hpp"

using namespace Orvane::Autoplay;

namespace {

// A runner on a 6 m road, at the start of the course, running at the game's speed.
View Road() {
    View v;
    v.playing = true;
    v.canUseApps = true;
    v.speed = 31.25f;
    v.radius = 0.2f;
    v.bottom = 0;
    v.top = 1.0f;
    return v;
}

// A still obstacle across [xLo, xHi], `ahead` metres in front of the runner, `height` tall.
SeenObstacle Block(const View& v, float xLo, float xHi, float ahead, float height, float depth = 0.8f) {
    SeenObstacle o;
    o.name = "Block";
    o.z = v.z + ahead;
    o.parts.push_back({xLo, xHi, 0, height, o.z - depth / 2, o.z + depth / 2});
    return o;
}

SeenApp App(const std::string& name, bool ready = true) { return {name, ready, {}}; }

std::string Tapped(const View& v, const Decision& d) { return d.tap < 0 ? "" : v.apps[static_cast<size_t>(d.tap)].name; }

TEST(BotSteering, IntoTheWidestGap) {
    struct Case {
        const char* what;
        std::vector<std::pair<float, float>> blocks;  // x spans 10 m ahead
        float lo, hi;                                  // where the steering may go
    };
    const Case cases[] = {
        {"a block on the left: go right", {{-3, 0.5f}}, 1.2f, 2.7f},
        {"a block on the right: go left", {{-0.5f, 3}}, -2.7f, -1.2f},
        {"two blocks: the middle gap", {{-3, -1}, {1, 3}}, -0.3f, 0.3f},
        {"a narrow and a wide gap: the wide one", {{-3, -2}, {-1.2f, 0.8f}}, 1.3f, 2.7f},
    };
    for (const Case& c : cases) {
        View v = Road();
        for (auto [lo, hi] : c.blocks) v.obstacles.push_back(Block(v, lo, hi, 10, 1.2f));
        Bot bot;
        Decision d = bot.Decide(v);
        ASSERT_TRUE(d.steerX) << c.what;
        EXPECT_GE(*d.steerX, c.lo) << c.what;
        EXPECT_LE(*d.steerX, c.hi) << c.what;
        EXPECT_EQ(d.tap, -1) << c.what << ": a gap needs no app";
    }
}

TEST(BotSteering, StaysOnTheRoad) {
    View v = Road();
    v.obstacles.push_back(Block(v, -3, 1.5f, 10, 1.2f));
    Decision d = Bot().Decide(v);
    ASSERT_TRUE(d.steerX);
    EXPECT_LE(*d.steerX + v.radius, v.roadHi);
}

TEST(BotSteering, ThroughTheGateOfAnAppItCanUse) {
    View v = Road();
    v.gates.push_back({"BtSpeed", -3, -0.1f, 20, ""});
    v.gates.push_back({"BtJump", 0.1f, 3, 20, ""});
    Decision d = Bot().Decide(v);
    ASSERT_TRUE(d.steerX);
    EXPECT_GT(*d.steerX, 0.4f) << "the jump's gate, not the speed's";
}

TEST(BotSteering, ThroughTheGateOfTheAppWhatLiesBeyondNeeds) {
    // A jump or a plane: beyond, a row of tall walls shuts the road (the plane), or a low wall
    // does (the jump).
    for (float height : {2.4f, 1.0f}) {
        View v = Road();
        v.gates.push_back({"BtJump", -3, -0.1f, 20, ""});
        v.gates.push_back({"BtPlane", 0.1f, 3, 20, ""});
        v.obstacles.push_back(Block(v, -3, 0, 60, height));
        v.obstacles.push_back(Block(v, 0, 3, 61, height));
        Decision d = Bot().Decide(v);
        ASSERT_TRUE(d.steerX);
        if (height > 2) EXPECT_GT(*d.steerX, 0.4f) << "the plane's gate";
        else EXPECT_LT(*d.steerX, -0.4f) << "the jump's gate";
    }
}

TEST(BotSteering, ThroughTheGPSGateWhenASideRoadLiesHiddenAhead) {
    // The road it goes round is shut farther on than can be seen from the gate.
    for (float sideRoad : {250.0f, -1.0f}) {
        View v = Road();
        v.gates.push_back({"BtGPS", -3, -0.1f, 20, ""});
        v.gates.push_back({"BtJump", 0.1f, 3, 20, ""});
        v.hiddenSideRoadZ = sideRoad;
        Decision d = Bot().Decide(v);
        ASSERT_TRUE(d.steerX);
        if (sideRoad > 0) {
            EXPECT_LT(*d.steerX, -0.4f) << "the GPS's gate";
        } else {
            EXPECT_GT(*d.steerX, 0.4f) << "no side road: the jump's gate";
        }
    }
}

TEST(BotSteering, ForTheChargeOnTheBonusTrack) {
    View v = Road();
    v.pickups.push_back({-2, 0.5f, 20});
    Decision d = Bot().Decide(v);
    ASSERT_TRUE(d.steerX);
    EXPECT_NEAR(*d.steerX, -2, 0.6f);
}

TEST(BotSteering, IntoARaisedSideRoad) {
    View v = Road();
    v.sideRoads.push_back({1, 3, 20, 23, true});
    Decision d = Bot().Decide(v);
    ASSERT_TRUE(d.steerX);
    EXPECT_GT(*d.steerX, 1.2f);
    EXPECT_LT(*d.steerX, 2.8f);
}

// A wall across the whole road: what is tapped, for the apps on the phone and how far it is.
TEST(BotApps, TapsTheAppTheStretchAheadNeeds) {
    struct Case {
        const char* what;
        std::vector<std::string> apps;
        float ahead, height;
        std::string tapped;  // "" for no tap
    };
    const Case cases[] = {
        {"a low wall at the right distance: the jump", {"BtSpeed", "BtJump"}, 12, 1.0f, "BtJump"},
        {"a low wall: the wifi waves hop it too", {"BtWifi"}, 12, 1.0f, "BtWifi"},
        {"speed and shape are no way over a wall", {"BtSpeed", "BtShape"}, 12, 1.0f, ""},
        {"a wall too tall to jump", {"BtJump"}, 12, 2.4f, ""},
        {"a tall wall: the shock clears it", {"BtJump", "BtElec"}, 12, 2.4f, "BtElec"},
        {"a tall wall: the fireball clears it", {"BtFire"}, 12, 2.4f, "BtFire"},
        {"a tall wall: the snap passes through", {"BtSnap"}, 12, 2.4f, "BtSnap"},
        {"a tall wall: the president clears it", {"BtCallPresident"}, 12, 2.4f, "BtCallPresident"},
        {"a smaller phone does not get past a wall", {"BtSettings", "BtWhatsPhone"}, 12, 2.4f, ""},
        {"a cooling jump is not tapped", {}, 12, 1.0f, ""},
    };
    for (const Case& c : cases) {
        View v = Road();
        for (auto& a : c.apps) v.apps.push_back(App(a));
        if (std::string(c.what).find("cooling") != std::string::npos) v.apps.push_back(App("BtJump", false));
        v.obstacles.push_back(Block(v, -3, 3, c.ahead, c.height));
        Decision d = Bot().Decide(v);
        EXPECT_EQ(Tapped(v, d), c.tapped) << c.what;
    }
}

// A frame across the road with a doorway in the middle, `ahead` metres away, whose leaves meet
// `shutIn` seconds from now (negative: they still wait for the runner).
SeenObstacle Door(const View& v, float ahead, float shutIn) {
    SeenObstacle o = Block(v, -4.5f, -1, ahead, 4);
    o.parts.push_back({1, 4.5f, 0, 4, o.z - 0.4f, o.z + 0.4f});
    o.closes = true;
    o.shutIn = shutIn;
    return o;
}

// A bar across the road with room under it for a phone shorter than `under`.
SeenObstacle Bar(const View& v, float ahead, float under) {
    SeenObstacle o = Block(v, -4.5f, 4.5f, ahead, 6);
    o.parts[0].yLo = under;
    return o;
}

TEST(BotSteering, ThroughTheGateOfTheAppThatOpensTheDoorOrTheBarAhead) {
    for (std::string app : {"BtSpeed", "BtShape", "BtSettings"}) {
        View v = Road();
        v.top = 1.3f;
        v.gates.push_back({"BtJump", -3, -0.1f, 20, ""});
        v.gates.push_back({app, 0.1f, 3, 20, ""});
        v.obstacles.push_back(app == "BtSpeed" ? Door(v, 70, -1) : Bar(v, 70, 1.2f));
        Decision d = Bot().Decide(v);
        ASSERT_TRUE(d.steerX);
        EXPECT_GT(*d.steerX, 0.4f) << app << "'s gate";
    }
}

TEST(BotApps, BurstsThroughADoorThatShutsBeforeItsPaceGetsThere) {
    struct Case {
        const char* what;
        float ahead, shutIn;
        bool burst;
    };
    const Case cases[] = {
        {"shutting before the runner gets there: the burst", 40, 0.9f, true},
        {"the leaves still wait: nothing yet", 40, -1, false},
        {"open long enough at its pace", 20, 1.2f, false},
        {"too late even for the burst", 40, 0.5f, false},
    };
    for (const Case& c : cases) {
        View v = Road();
        v.apps = {App("BtJump"), App("BtSpeed")};
        v.obstacles.push_back(Door(v, c.ahead, c.shutIn));
        Decision d = Bot().Decide(v);
        EXPECT_EQ(Tapped(v, d), c.burst ? "BtSpeed" : "") << c.what;
        ASSERT_TRUE(d.steerX) << c.what;
        EXPECT_NEAR(*d.steerX, 0, 0.5f) << c.what << ": for the doorway";
    }
}

TEST(BotApps, MakesThePhoneSmallerForTheBarAhead) {
    struct Case {
        const char* what;
        std::string app;
        float ahead, top, under;  // the phone's height, the room under the bar
        bool taps;
    };
    const Case cases[] = {
        {"the shape, early enough for it to settle", "BtShape", 60, 1.3f, 1.2f, true},
        {"too near for the shape to settle", "BtShape", 20, 1.3f, 1.2f, false},
        {"the settings screen acts at once", "BtSettings", 20, 1.3f, 1.2f, true},
        {"small enough already", "BtShape", 60, 0.9f, 1.2f, false},
        {"too low for the settings' smallest", "BtSettings", 20, 1.3f, 0.7f, false},
        {"a wall from the road up: no room under it", "BtShape", 60, 1.3f, 0, false},
    };
    for (const Case& c : cases) {
        View v = Road();
        v.top = c.top;
        v.apps = {App(c.app)};
        v.obstacles.push_back(Bar(v, c.ahead, c.under));
        EXPECT_EQ(Tapped(v, Bot().Decide(v)), c.taps ? c.app : "") << c.what;
    }
}

TEST(BotApps, TapsTheShapeAgainOnlyOnceTheLastShapeHasSettled) {
    View v = Road();
    v.top = 1.3f;
    v.apps = {App("BtShape")};
    v.obstacles.push_back(Bar(v, 100, 1.2f));
    Bot bot;
    ASSERT_EQ(Tapped(v, bot.Decide(v)), "BtShape");
    for (double t : {0.5, 1.2}) {
        View later = v;
        later.time = t;
        later.z = v.speed * static_cast<float>(t);
        EXPECT_EQ(Tapped(later, bot.Decide(later)), t > 1.1 ? "BtShape" : "") << "still too big at " << t << " s";
    }
}

// A star tapped again before the last one's end would lose its shield at that end: the bot
// waits the first dash out before it taps the star again.
TEST(BotApps, TapsTheStarAgainOnlyOnceTheLastDashHasEnded) {
    Bot bot;
    auto wallAt = [](double t) {
        View v = Road();
        v.time = t;
        v.z = 100 * static_cast<float>(t);
        v.apps = {App("BtShootingStar")};
        v.obstacles.push_back(Block(v, -3, 3, 5, 3));  // the whole road, too tall to hop
        return v;
    };
    View first = wallAt(0);
    ASSERT_EQ(Tapped(first, bot.Decide(first)), "BtShootingStar");
    for (double t : {2.6, 2.85}) {
        View later = wallAt(t);
        EXPECT_EQ(Tapped(later, bot.Decide(later)), t > 2.8 ? "BtShootingStar" : "") << "at " << t << " s";
    }
}

TEST(BotApps, StepsTheSettingsScreenSmallerWhileThatHelpsThenGoesBack) {
    struct Case {
        const char* what;
        float top;
        bool minusLeft;
        Decision::Press press;
    };
    const Case cases[] = {
        {"still too big: a step smaller", 1.17f, true, Decision::Press::SizeMinus},
        {"small enough: back to the run", 1.04f, true, Decision::Press::Back},
        {"no step left: back", 1.17f, false, Decision::Press::Back},
    };
    for (const Case& c : cases) {
        View v = Road();
        v.top = c.top;
        v.settings.open = true;
        v.settings.sizeMinusReady = c.minusLeft;
        v.obstacles.push_back(Bar(v, 30, 1.2f));
        Bot bot;
        EXPECT_EQ(bot.Decide(v).press, c.press) << c.what;
        v.time += 0.05;
        EXPECT_EQ(bot.Decide(v).press, Decision::Press::None) << c.what << ": one press at a time";
    }
}

TEST(BotApps, JumpsAtTheMomentThatClearsTheWallBest) {
    // Far away the jump would come down on the wall; near it the runner goes over at its top.
    std::vector<float> tappedAt;
    for (float ahead = 30; ahead > 2; ahead -= 31.25f / 60) {
        View v = Road();
        v.apps.push_back(App("BtJump"));
        v.obstacles.push_back(Block(v, -3, 3, ahead, 1.0f));
        if (Bot().Decide(v).tap == 0) tappedAt.push_back(ahead);
    }
    ASSERT_FALSE(tappedAt.empty());
    EXPECT_LT(tappedAt.front(), 25);
    EXPECT_GT(tappedAt.front(), 8);
    View v = Road();
    v.obstacles.push_back(Block(v, -3, 3, tappedAt.front(), 1.0f));
    EXPECT_GT(Bot::FlightMargin(v, *Know("BtJump"), 0, 0.01f, v.obstacles[0].parts), 0.08f);
    EXPECT_LT(Bot::FlightMargin(v, *Know("BtJump"), 0, 0.01f, Block(v, -3, 3, 2, 1.0f).parts), 0)
        << "too late: the runner hits it on the way up";
}

// Rows of walls across the road, approached frame by frame: the app that gets over them all is
// tapped on the way, at a moment from which the predicted flight clears every wall.
TEST(BotApps, OverARowOfWalls) {
    struct Case {
        const char* what;
        std::vector<std::string> apps;
        std::vector<std::pair<float, float>> walls;  // metres beyond the first, height
        std::string tapped;
    };
    const Case cases[] = {
        {"two low walls close together: one jump", {"BtJump"}, {{0, 1.0f}, {9, 1.0f}}, "BtJump"},
        {"a row of tall walls: the plane", {"BtJump", "BtPlane"}, {{0, 2.4f}, {4, 2.4f}, {8, 2.4f}}, "BtPlane"},
        {"a row of tall walls and only a jump", {"BtJump"}, {{0, 2.4f}, {4, 2.4f}}, ""},
    };
    for (const Case& c : cases) {
        std::string tapped;
        for (float ahead = 40; ahead > 1 && tapped.empty(); ahead -= 31.25f / 60) {
            View v = Road();
            for (auto& a : c.apps) v.apps.push_back(App(a));
            for (auto [beyond, height] : c.walls) v.obstacles.push_back(Block(v, -3, 3, ahead + beyond, height));
            tapped = Tapped(v, Bot().Decide(v));
            if (!tapped.empty()) {
                std::vector<Box> all;
                for (auto& o : v.obstacles) all.insert(all.end(), o.parts.begin(), o.parts.end());
                EXPECT_GT(Bot::FlightMargin(v, *Know(tapped), 0, 0.01f, all), 0) << c.what;
            }
        }
        EXPECT_EQ(tapped, c.tapped) << c.what;
    }
}

TEST(BotApps, OverABreakInTheRoadOnlyWhatFlies) {
    for (const char* app : {"BtFire", "BtElec", "BtSnap", "BtJump"}) {
        bool tapped = false;
        for (float ahead = 30; ahead > 1 && !tapped; ahead -= 31.25f / 60) {
            View v = Road();
            v.apps.push_back(App(app));
            SeenObstacle hole = Block(v, -3, 3, ahead, 0.1f, 6);
            hole.parts[0].yLo = -3;
            hole.parts[0].hole = true;
            v.obstacles.push_back(hole);
            tapped = Bot().Decide(v).tap == 0;
        }
        EXPECT_EQ(tapped, std::string(app) == "BtJump") << app;
    }
}

TEST(BotApps, ThrowsTheFireballAsSoonAsTheWallIsInReach) {
    // A fireball takes a while to get there: thrown from further than the runner dodges from.
    float thrownAt = -1;
    for (float ahead = 60; ahead > 1 && thrownAt < 0; ahead -= 31.25f / 60) {
        View v = Road();
        v.apps.push_back(App("BtFire"));
        v.obstacles.push_back(Block(v, -3, 3, ahead, 2.4f));
        if (Bot().Decide(v).tap == 0) thrownAt = ahead;
    }
    EXPECT_GT(thrownAt, Bot::kHorizon + 2);
    EXPECT_LE(thrownAt, Know("BtFire")->reach + 0.5f);
}

TEST(BotApps, ShocksOnlyWhenWhatBlocksIsTheNearest) {
    // The shock takes the nearest obstacle ahead: with a block off the lane nearer, it would
    // take that one and leave the wall.
    View v = Road();
    v.apps.push_back(App("BtElec"));
    v.obstacles.push_back(Block(v, 2.2f, 3, 6, 1.2f));
    v.obstacles.push_back(Block(v, -3, 3, 12, 2.4f));
    EXPECT_EQ(Tapped(v, Bot().Decide(v)), "");
    v.obstacles.erase(v.obstacles.begin());
    EXPECT_EQ(Tapped(v, Bot().Decide(v)), "BtElec");
}

TEST(BotApps, RaisesTheSideRoadBeforeAShutRoad) {
    View v = Road();
    v.apps.push_back(App("BtGPS"));
    v.hiddenSideRoadZ = 50;
    v.obstacles.push_back(Block(v, -3, 1, 70, 2.4f));
    v.obstacles.push_back(Block(v, 1, 3, 75, 2.4f));
    EXPECT_EQ(Tapped(v, Bot().Decide(v)), "BtGPS");
    v.obstacles.pop_back();  // a gap is left: no need for it
    EXPECT_EQ(Tapped(v, Bot().Decide(v)), "");
}

TEST(BotCalls, AcceptsAHelperAndDeclinesTheThief) {
    for (bool positive : {true, false}) {
        View v = Road();
        v.call.ringing = true;
        v.call.positive = positive;
        Bot bot;
        EXPECT_EQ(bot.Decide(v).answer, positive ? 1 : -1);
        v.time += 0.1;
        EXPECT_EQ(bot.Decide(v).answer, 0) << "one tap, not one a frame";
    }
    View quiet = Road();
    EXPECT_EQ(Bot().Decide(quiet).answer, 0);
}

// The fleet's constraints: an app it may not tap, a door it must take, the answer it must give.
TEST(BotProfile, KeepsToItsConstraints) {
    Profile banned;
    banned.bans = {"BtJump"};
    View wall = Road();
    wall.apps = {App("BtJump")};
    wall.obstacles.push_back(Block(wall, -3, 3, 12, 1.0f));
    EXPECT_EQ(Tapped(wall, Bot(banned).Decide(wall)), "") << "the banned jump";
    wall.apps.push_back(App("BtWifi"));
    EXPECT_EQ(Tapped(wall, Bot(banned).Decide(wall)), "BtWifi") << "what else hops the wall";

    Profile forced;
    forced.door = "Gates0";
    View gates = Road();
    gates.gates.push_back({"BtSpeed", -3, -0.1f, 20, "Gates0"});
    gates.gates.push_back({"BtJump", 0.1f, 3, 20, "Gates0/GateR"});
    ASSERT_TRUE(Bot().Decide(gates).steerX);
    EXPECT_GT(*Bot().Decide(gates).steerX, 0.4f) << "left alone, the jump's door";
    EXPECT_LT(*Bot(forced).Decide(gates).steerX, -0.4f) << "made to, the speed's";

    Profile declines;
    declines.answer = -1;
    View call = Road();
    call.call.ringing = true;
    call.call.positive = true;
    EXPECT_EQ(Bot(declines).Decide(call).answer, -1) << "a friend turned away";
}

TEST(BotCalls, NothingOutsideARun) {
    View v = Road();
    v.playing = false;
    v.call.ringing = true;
    v.apps.push_back(App("BtJump"));
    v.obstacles.push_back(Block(v, -3, 3, 12, 1.0f));
    Decision d = Bot().Decide(v);
    EXPECT_FALSE(d.steerX);
    EXPECT_EQ(d.tap, -1);
    EXPECT_EQ(d.answer, 0);
}

// A block sliding across the road and back (x = 1.9 sin(2 pi t / period)), seen every 0.05 s.
SeenObstacle Slider(double now, float period, float z) {
    auto at = [&](double t) {
        float x = 1.9f * std::sin(2 * 3.14159265f * static_cast<float>(t) / period);
        return std::vector<Box>{{x - 0.9f, x + 0.9f, 0, 1.4f, z - 0.6f, z + 0.6f}};
    };
    SeenObstacle o;
    o.name = "Slider";
    o.z = z;
    o.moving = true;
    o.parts = at(now);
    for (float ago = 0.05f; ago <= 2.8f; ago += 0.05f) {
        o.past.emplace_back(ago, at(now - ago));
        o.sweep.insert(o.sweep.end(), o.past.back().second.begin(), o.past.back().second.end());
    }
    return o;
}

TEST(BotMotion, ReadsTheRhythmOfASlider) {
    for (double now : {3.0, 3.4, 3.9}) {
        SeenObstacle o = Slider(now, 2.2f, 20);
        EXPECT_NEAR(PeriodOf(o.parts, o.past), 2.2f, 0.08f) << "now " << now;
        o.period = PeriodOf(o.parts, o.past);
        // Half a period on, it is on the other side.
        Box later = PartsIn(o, 1.1f, 0).front();
        EXPECT_NEAR((later.xLo + later.xHi) / 2, -(o.parts[0].xLo + o.parts[0].xHi) / 2, 0.35f);
    }
    SeenObstacle still = Slider(3, 2.2f, 20);
    for (auto& [ago, parts] : still.past) parts = still.parts;
    EXPECT_EQ(PeriodOf(still.parts, still.past), 0) << "what does not move has no rhythm";
}

TEST(BotMotion, HopsASliderRatherThanRacingIt) {
    // Sliding across the whole road, it leaves no lane that is sure: the bot jumps it on the way.
    bool jumped = false;
    for (float ahead = 30; ahead > 4 && !jumped; ahead -= 31.25f / 60) {
        View v = Road();
        v.apps.push_back(App("BtJump"));
        SeenObstacle o = Slider(3, 2.2f, ahead);
        o.period = PeriodOf(o.parts, o.past);
        v.obstacles.push_back(o);
        jumped = Tapped(v, Bot().Decide(v)) == "BtJump";
        if (jumped) {
            EXPECT_GT(Bot::FlightMargin(v, *Know("BtJump"), 0, 0.01f, o.sweep), 0.08f);
        }
    }
    EXPECT_TRUE(jumped);
}

TEST(AppKnowledgeTable, EveryAppOfTheGameIsKnownByItsTemplateName) {
    // By the name each app template gives its root, which is what the bot reads off the phone.
    for (auto& f : std::filesystem::directory_iterator(std::filesystem::path(RH_RESOURCES_DIR) / "Apps")) {
        if (f.path().extension() != ".json") continue;
        std::ifstream in(f.path());
        auto root = nlohmann::json::parse(in, nullptr, false);
        bool isApp = false;  // a template whose root carries a Bt... component (not a projectile)
        for (auto& c : root.value("components", nlohmann::json::array()))
            isApp = isApp || c.value("type", "").rfind("Bt", 0) == 0;
        if (isApp) {
            EXPECT_NE(Know(root.value("name", "")), nullptr) << f.path();
        }
    }
    EXPECT_EQ(Know("BtNothing"), nullptr);
}

}  // namespace
