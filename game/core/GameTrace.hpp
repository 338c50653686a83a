// The trace's vocabulary: every line the game writes to --trace goes through one of the typed
// functions below, and kTraceSchema lists every event with its fields, so that a run can be read
// (and checked) from outside. Each line also carries "frame" (int), "time" (number: scaled game
// seconds) and "event"; the keys of a line are written in sorted order.
#pragma once

#include <cstdint>
#include <array>
#include <optional>
#include <string_view>

#include "engine/math/Vec.hpp"

namespace engine {
struct FrameSummary;
}

namespace Orvane {

// The JSON a field holds. `Choice` is a string among those the form lists.
enum class TraceType { String, Choice, Int, Number, Bool, Vec3, Numbers };

// One form of an event: the fields its lines carry, written "name:type" (string, int, number,
// bool, vec3, numbers: an array of numbers) or "name=a|b|c" (a string among a, b, c), separated by
// spaces. A line is valid when its event has a form with exactly its fields, each of its type.
struct TraceForm {
    std::string_view event;
    std::string_view fields;
    std::string_view meaning;
};

inline constexpr TraceForm kTraceSchema[] = {
    // Written by the engine.
    {"log", "level=info|warning|error text:string", "a line of the log"},
    {"shown", "monotonicMs:number", "a window's first frame is on screen (the monotonic clock)"},
    // The run.
    {"start", "seed:int windowed:bool language:string", "the first line: the seed that replays the run, the language"},
    {"quit", "", "the last line"},
    {"stats",
     "frames:int medianMs:number p90Ms:number p99Ms:number worstMs:number worstAt:number fps:number firstMs:number "
     "firstSecondFrames:int firstSecondWorstMs:number windowed:bool",
     "frame times (--stats)"},
    {"sample", "state:string runner:vec3 speed:number", "the runner every --trace-samples seconds"},
    // The game's states and maps.
    {"state", "state=None|Home|Playing|Lose|Win", "the game entered a state"},
    {"map", "template:string forgiving:bool catalogue:int", "a map was laid (catalogue: how many maps there are)"},
    {"finish", "", "the runner crossed the finish line"},
    {"score", "score:int", "the finish run is over"},
    {"winScore", "score:int best:int", "the win menu shows the distance and the best one, in metres"},
    {"skins", "op=select|back skin:int", "the skins menu left: a phone selected, or back home wearing the worn one"},
    {"skins", "op=shown|browse skin:int locked:bool",
     "the skins menu opened on the worn phone, or an arrow put another on show (locked: an ad unlocks it)"},
    // The phone's apps, the course, the helpers and the screens.
    {"app", "name:string op=added|removed by=gate|bonus|option|wear|thief", "an app put on the phone or taken off"},
    {"app", "name:string op=tapped by=player", "a tap that fired the app's ability (a tap without a pointer)"},
    {"app", "name:string op=tapped by=player point:numbers rect:numbers",
     "a tap that fired the app's ability: where it landed and the area that answers (screen pixels, x y w h)"},
    {"app", "name:string op=introduced level:int caption:string",
     "the finger and the caption show the app on the level that brings it"},
    {"obstacle", "name:string op=destroyed by:string", "an obstacle destroyed (by the runner, an app, the nuke)"},
    {"obstacle", "name:string op=passed gap:number", "an obstacle passed, with the closest the runner came"},
    {"obstacle", "name:string op=closing", "a closing door's leaves began to slide shut (the runner came near)"},
    {"helper", "name:string op=call|action|dismissed|gone", "a helper's call and what became of it"},
    {"screen", "name:string op=shown|hidden|gone", "a screen of the phone shown or hidden"},
    {"screen", "name:string op=size|speed value:int", "a settings screen's net steps taken"},
    {"nuke", "op=called|spawned|impact target:string", "the nuke (target: \"\" for none)"},
    {"bonus", "op=offer|shown|full app:string",
     "the bonus app offered on a map, and shown; full: the phone carries as many apps as may ride along, the offer waits"},
    {"runner", "op=belowCourse y:number finished:bool", "the runner fell below the course: lost, or won past the line"},
    {"battery", "op=cut left:number", "the finish run reached its longest: the battery is emptied"},
    {"battery", "op=pickup left:number", "a charge picked up on the bonus track: the battery's seconds now"},
    {"battery", "op=empty", "the finish run's battery is empty: the phone falls flat"},
    {"battery", "op=upgrade level:int", "the home menu's battery upgrade bought: the battery's new level"},
    {"finish run", "ended=home", "Home (or back) past the finish line: the finish run ends and the win is kept"},
    {"steer", "finger:number to:number", "a drag let go: the finger's screen x and the road's x the phone heads for"},
    {"strike", "app:string from:vec3 to:vec3 length:number", "the shock's bolt from the phone to what it strikes"},
    {"hit", "obstacle:string at:vec3 effect:string flash:number", "the runner hit: the burst at the contact and the flash"},
    {"bot", "op=tapWindow app:string window:number",
     "the smart bot's hop or flight: the seconds around its tap that would still have cleared it"},
    {"pause", "why=focus|gap", "a run the player was away from waits behind the pause screen"},
    {"resume", "", "the pause screen tapped: the run goes on"},
    // The services.
    {"setting", "name=Sound|Music|Vibration|ReduceMotion on:bool", "a setting's switch shown"},
    {"language", "code:string", "the player chose a language in the settings (every text shown in it)"},
    {"sound", "name:string volume:number pitch:number played:bool", "a sound effect asked for"},
    {"haptic", "kind=light|soft|heavy played:bool", "a vibration asked for"},
    {"ad", "kind=interstitial|rewarded shown:bool rewarded:bool", "an ad asked for"},
    {"ad", "kind=notice text:string", "the notice that no ad came"},
    {"ad", "kind=interstitial shown:bool rewarded:bool held=levels|firstMinutes|loss|spacing",
     "an interstitial held back by the pacing, and why"},
    {"connection", "op=retry online:bool", "the no-connection screen's retry"},
    {"overlay", "name=settings|noConnection op=shown|hidden", "the settings or the no-connection screen over the game"},
    {"analytics", "op=OnGameStarted level:int accepted:bool", "a run's start reported"},
    {"analytics", "op=OnGameFinished complete:bool score:number accepted:bool", "a run's end reported"},
};

namespace GameTrace {

void Start(uint64_t seed, bool windowed, std::string_view language);
void Quit();
void Stats(const engine::FrameSummary& s, bool windowed);
void Sample(std::string_view state, engine::Vec3 runner, float speed);

void State(std::string_view state);
void MapLaid(std::string_view templatePath, bool forgiving, int catalogue);
void Finish();
void Score(int score);
void WinScore(int metres, int bestMetres);
void Skins(std::string_view op, int skin);
void SkinOnShow(std::string_view op, int skin, bool locked);

void App(std::string_view name, std::string_view op, std::string_view by);
void AppIntroduced(std::string_view name, int level, std::string_view caption);
// A player's tap on an app: where the finger landed and the rectangle that answers taps (screen
// pixels from the bottom left: x, y, width, height), when known.
void AppTapped(std::string_view name, std::optional<engine::Vec2> point, std::optional<std::array<float, 4>> rect);
void ObstacleDestroyed(std::string_view name, std::string_view by);
void ObstaclePassed(std::string_view name, float gap);
void ObstacleClosing(std::string_view name);
void Helper(std::string_view name, std::string_view op);
void Screen(std::string_view name, std::string_view op);
void ScreenStep(std::string_view name, std::string_view op, int value);
void Nuke(std::string_view op, std::string_view target);
void Bonus(std::string_view op, std::string_view app);
void BelowCourse(float y, bool finished);
void BatteryCut(float left);
void BatteryPickup(float left);
void BatteryEmpty();
void BatteryUpgrade(int level);
void FinishRunEnded(std::string_view ended);
void Steer(float finger, float to);
void Strike(std::string_view app, engine::Vec3 from, engine::Vec3 to, float length);
void Hit(std::string_view obstacle, engine::Vec3 at, std::string_view effect, float flash);
void AdHeld(std::string_view kind, std::string_view held);
// The smart bot's hop or flight: how long around its tap a tap would still have cleared it.
void BotTapWindow(std::string_view app, float window);
void Pause(std::string_view why);
void Resume();

void Setting(std::string_view name, bool on);
void Language(std::string_view code);
void Sound(std::string_view name, float volume, float pitch, bool played);
void Haptic(std::string_view kind, bool played);
void Ad(std::string_view kind, bool shown, bool rewarded);
void AdNotice(std::string_view text);
void ConnectionRetry(bool online);
void Overlay(std::string_view name, bool shown);
void AnalyticsStarted(int level, bool accepted);
void AnalyticsFinished(bool complete, float score, bool accepted);

}  // namespace GameTrace
}  // namespace Orvane
