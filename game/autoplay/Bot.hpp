// The bot's decisions, from a view of the scene to what a player's fingers would do this frame:
// where to hold the steering finger (a point on the road), which app to tap and how to answer a
// call. It steers into the widest gap ahead, picks the gate whose app it can use, and taps an app
// when no gap is left and the app's facts say it gets the runner past what blocks the way.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/autoplay/AppKnowledge.hpp"
#include "game/autoplay/Profile.hpp"
#include "game/autoplay/SceneView.hpp"

namespace Orvane::Autoplay {

struct Decision {
    std::optional<float> steerX;  // the road's x under the steering finger
    int tap = -1;                 // index of the app in View::apps to tap
    int answer = 0;               // +1 accept the call, -1 decline it
    // For a hop or a flight tapped now: how long around this moment a tap would still clear what
    // it is for (seconds, earlier and later together); negative for other taps.
    float tapWindow = -1;
    // And where the middle of that span is, in seconds from now (later when positive).
    float tapMiddle = 0;
    // A button of the phone's settings screen to press: a step smaller, or back to the run.
    enum class Press { None, SizeMinus, Back } press = Press::None;
};

class Bot {
public:
    static constexpr float kHorizon = 14;   // metres in which what blocks the lane must be dodged now
    static constexpr float kMargin = 0.15f; // kept between the runner and an obstacle's side
    static constexpr float kFastPace = 40;      // metres a second above which the horizon grows with the pace
    static constexpr float kShutMargin = 0.3f;   // seconds before a closing door shuts that it is passed
    static constexpr float kSettleMargin = 0.15f;  // seconds after a new size settles before another tap
    static constexpr float kPressEvery = 0.2f;    // seconds between presses on a screen's buttons

    Bot() = default;
    // The profile's bans, forced door and answers.
    // A hand that drags with a lag: `lineUpFor`, seconds ahead at the run's pace within which what
    // blocks the lane is dodged at the latest (beyond kHorizon); `lateralSpeed`, the road's metres
    // a second it crosses lanes at, so that it never heads for a lane past what it would run into
    // on the way. Zero: a hand that is where it wants at once.
    explicit Bot(const Profile& profile, float lineUpFor = 0, float lateralSpeed = 0)
        : bans_(profile.bans), door_(profile.door), answer_(profile.answer), lineUpFor_(lineUpFor),
          lateralSpeed_(lateralSpeed) {}

    Decision Decide(const View& v);

    // The runner's lowest clearance over the obstacles of `boxes` if `app` were tapped `delay`
    // seconds from now and the runner held its lane at `laneX`; negative: it would hit one.
    // Where a hop or a flight would carry the runner: its height and its distance along the
    // course every physics step from now, until it is back on the road after the last kick.
    struct FlightPoint {
        float t, z, y;
    };
    static std::vector<FlightPoint> Flight(const View& v, const AppFacts& app, float delay);
    // How long a hop or a flight keeps the runner off the road.
    static float FlightTime(const View& v, const AppFacts& app);
    static float FlightMargin(const View& v, const AppFacts& app, float laneX, float delay,
                              const std::vector<Box>& boxes);
    // The span of tap times around now that still clear `boxes` (up to kWindowReach either side).
    static float TapWindow(const View& v, const AppFacts& app, float laneX, const std::vector<Box>& boxes);
    // The same span as seconds before and after now.
    struct TapSpan {
        float early = 0, late = 0;
    };
    static TapSpan TapSpanAround(const View& v, const AppFacts& app, float laneX, const std::vector<Box>& boxes);
    static constexpr float kWindowReach = 0.5f;

private:
    // What the bot knows of an app it may tap; null for an unknown or a banned one.
    const AppFacts* Usable(std::string_view app) const;
    // The pull of a forced door on the lanes through its gate: towards it, away from its neighbours.
    float DoorPull(const View& v, const SeenGate& g) const;

    struct Lane {
        float x = 0;
        float gap = -1;  // metres to the nearest blocked span, or negative inside one
    };
    // How moving obstacles are counted: where they are now, where they will be as the runner
    // goes by (from the period of their motion), or everywhere they went of late.
    enum class Motion { Now, Predicted, Sweep };
    std::vector<Box> Solid(const View& v, Motion motion) const;
    // Whether heading from the runner's x to `x` crosses the lanes lo..hi while the runner is
    // between zLo and zHi along the course.
    bool CrossesOnTheWay(const View& v, float x, float lo, float hi, float zLo, float zHi) const;
    Lane BestLane(const View& v, const std::vector<Box>& boxes, float widen = 0, float horizon = kHorizon) const;
    // An app that removes what is in the way, tapped as soon as what shuts the road is in its
    // reach (its effect takes a while to get there); -1 for none.
    int StrikeEarly(const View& v);
    float LaneBonus(const View& v, float x) const;
    int ChooseApp(const View& v, const std::vector<Box>& boxes, float laneX);
    bool WorthTapping(const View& v, const AppFacts& k, const std::vector<Box>& boxes, float laneX);
    bool GpsWanted(const View& v) const;
    // A burst of speed, tapped when a door that has begun to close would shut before the runner
    // gets there at its pace but not at the burst's; -1 for none.
    int BurstThrough(const View& v) const;
    // An app that makes the phone smaller, tapped while what shuts the road ahead is too low to go
    // under at its size and not at the app's least (once the shape of the last tap has settled).
    int ShrinkUnder(const View& v);
    bool ShrinkHelps(const View& v, const AppFacts& k) const;
    // The settings screen, once open: a step smaller while that still helps, then back.
    Decision::Press SettingsPress(const View& v);
    // What each gate ahead is worth, from its app's use and the rows of obstacles beyond it.
    std::vector<float> GateValues(const View& v) const;
    std::vector<float> gateValues_;

    // A hop or a flight under way: another one would only cut it short.
    double airborneUntil_ = -1;
    TapSpan lastSpan_{-1, 0};  // the tap window of the hop or flight just chosen (early < 0: none)
    std::vector<std::string> bans_;
    std::string door_;
    int answer_ = 0;
    float lineUpFor_ = 0, lateralSpeed_ = 0;
    double frozenUntil_ = -1, slowUntil_ = -1, widenedAt_ = -10, answeredAt_ = -10;
    double passEnds_ = -10;  // when the last pass-through tap's effect ends
    double reshapedUntil_ = -1, pressedAt_ = -10;
};

// How much the bot wants an app of this use from a gate (0: not at all).
float Usefulness(AppUse use);

}  // namespace Orvane::Autoplay
