// What the bot sees of the scene, as a player sees it: the runner on the road, the obstacles
// ahead (and, for moving ones, where they went of late), the gates and their apps, the side
// roads, the apps on the phone and an incoming call. Plain data, so the bot's decisions can be
// tested on small hand-made views.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Bounds.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/scene/GameObject.hpp"

namespace engine {
class Scene;
}

namespace Orvane::Autoplay {

struct Box {
    float xLo = 0, xHi = 0, yLo = 0, yHi = 0, zLo = 0, zHi = 0;
    bool hole = false;  // no road there: only hopping or flying gets over it
};

struct SeenObstacle {
    std::string name;
    std::vector<Box> parts;  // its solid parts now
    std::vector<Box> sweep;  // a moving obstacle's parts as seen over the last seconds (and now)
    // A moving obstacle's parts some seconds ago (ago, parts), newest first, and the period its
    // motion repeats with (0 when it was not seen for long enough to tell).
    std::vector<std::pair<float, std::vector<Box>>> past;
    float period = 0;
    bool moving = false;
    bool destructible = true;
    float z = 0;  // its position along the course
    // A door that closes as the runner nears: seconds until its leaves meet once they move
    // (negative while they still wait for the runner, or for any other obstacle).
    bool closes = false;
    float shutIn = -1;
};

struct SeenGate {
    std::string app;  // the template name of the app it hands out
    float xLo = 0, xHi = 0, z = 0;
    std::string door;  // its path in the map's gates ("Gates3", "Gates3/GateR")
};

struct SeenSideRoad {
    float xLo = 0, xHi = 0, zLo = 0, zHi = 0;  // its entrance
    bool open = false;                          // raised and ready to ride
};

struct SeenApp {
    std::string name;  // template name ("BtJump")
    bool ready = false;
    engine::Ref<engine::GameObject> button;
};

struct SeenCall {
    bool ringing = false;
    bool positive = false;  // a helping caller (the thief is not)
    engine::Ref<engine::GameObject> accept, decline;
};

// The phone's settings screen, when it is open: its size-minus button and its back button.
struct SeenSettings {
    bool open = false;
    bool sizeMinusReady = false;  // another step smaller is left
    engine::Ref<engine::GameObject> sizeMinus, back;
};

struct View {
    bool playing = false;
    double time = 0;
    bool canUseApps = false;
    bool riding = false;  // carried along a side road
    float x = 0, y = 0, z = 0, vy = 0;
    float speed = 0;  // forward, metres per second
    float mass = 1;   // the runner's body, kilograms (what an app's push moves)
    float radius = 0.2f, bottom = 0, top = 1;  // the runner's body around its position
    float roadLo = -3, roadHi = 3;             // the road's width where the runner is
    std::vector<SeenObstacle> obstacles;       // ahead, nearest first
    std::vector<SeenGate> gates;               // armed, ahead
    std::vector<SeenSideRoad> sideRoads;       // raised, ahead
    float hiddenSideRoadZ = -1;                // the nearest hidden side road ahead, or -1
    std::vector<SeenApp> apps;                 // in the phone's row
    std::vector<engine::Vec3> pickups;         // battery pickups ahead on the bonus track
    SeenCall call;
    SeenSettings settings;
    // How long ago the obstacles were seen as they stand in this view (seconds): what moves at a
    // steady pace (a motion's rhythm, a closing door) is reckoned on by as much.
    float seenAgo = 0;
};

// Reads views from the running game; remembers where moving obstacles went.
class SceneReader {
public:
    static constexpr float kAhead = 110;     // metres of course looked at
    static constexpr float kMemory = 2.8f;   // seconds a moving obstacle's past is kept
    View Read(engine::Scene& scene);

private:
    struct Seen {
        double at;
        std::vector<Box> parts;
    };
    void ReadRunner(engine::Scene& scene, View& v);
    static constexpr float kHoles = 45;       // metres ahead in which breaks in the road are looked for
    static constexpr float kHoleStep = 1.5f;
    void ReadRoad(View& v);
    std::vector<std::pair<float, float>> RoadAt(float z) const;
    void ReadObstacles(View& v);
    void ReadCourse(View& v);
    void ReadBonusTrack(View& v);
    void ReadPhone(View& v);
    void ReadSettings(View& v);
    void ReadCall(engine::Scene& scene, View& v);

    uint64_t mapKey_ = 0;
    std::unordered_map<uint64_t, std::deque<Seen>> history_;
    std::vector<engine::Ref<engine::Collider>> ground_;
    std::vector<Box> groundBoxes_;  // this frame's, near the runner
    int frame_ = 0;
    SeenCall call_;
    engine::Handle game_, player_, finish_;
};

// Where a moving obstacle's parts will be `ahead` seconds from now, from the period of its motion
// (the parts of one period ago); its sweep when the period is not known.
std::vector<Box> PartsIn(const SeenObstacle& o, float ahead, float spread);
// The period of a motion from its past (newest first): the lag at which it looked as it does now.
float PeriodOf(const std::vector<Box>& now, const std::vector<std::pair<float, std::vector<Box>>>& past);

// Plain helpers, shared with the tests.
bool Overlaps(float aLo, float aHi, float bLo, float bHi);
Box BoxOf(const engine::Bounds& b);

}  // namespace Orvane::Autoplay
