/*
 * Turns what happens in the game into trace lines: each call builds one set of named fields, with
 * "event" giving its kind, and hands it to engine::Trace::Write. The functions keep no state and
 * check no values, so the strings a caller passes for fields such as op, by or why must be among
 * the choices in kTraceSchema. Field names and types have to match a form there exactly, so a
 * field added or renamed here needs the same change in the schema.
 */
#include "game/core/GameTrace.hpp"

#include <string>

#include "engine/app/FrameTimes.hpp"
#include "engine/app/Trace.hpp"

namespace Orvane::GameTrace {

namespace {
// Makes an owned string, so the fields do not point into the caller's buffer.
std::string S(std::string_view v) { return std::string(v); }
}  // namespace

void Start(uint64_t seed, bool windowed, std::string_view language) {
    engine::Trace::Write({{"event", "start"}, {"seed", seed}, {"windowed", windowed}, {"language", S(language)}});
}

void Quit() { engine::Trace::Write({{"event", "quit"}}); }

void Stats(const engine::FrameSummary& s, bool windowed) {
    // The values go out as the summary holds them; only the names differ, such as s.worst becoming
    // worstMs and s.firstSecondWorst becoming firstSecondWorstMs.
    engine::Trace::Write({{"event", "stats"}, {"frames", s.frames}, {"medianMs", s.median}, {"p90Ms", s.p90},
                          {"p99Ms", s.p99}, {"worstMs", s.worst}, {"worstAt", s.worstAt}, {"fps", s.fps},
                          {"firstMs", s.first}, {"firstSecondFrames", s.firstSecondFrames},
                          {"firstSecondWorstMs", s.firstSecondWorst}, {"windowed", windowed}});
}

void Sample(std::string_view state, engine::Vec3 runner, float speed) {
    engine::Trace::Write(
        {{"event", "sample"}, {"state", S(state)}, {"runner", {runner.x, runner.y, runner.z}}, {"speed", speed}});
}

// Game calls this from its Trace listener, place 10, so on Home the state line comes before the
// map line, which is written at place 50.
void State(std::string_view state) { engine::Trace::Write({{"event", "state"}, {"state", S(state)}}); }

void MapLaid(std::string_view templatePath, bool forgiving, int catalogue) {
    // Game::Reset calls this last, once the new map is set, so a map that could not be built
    // leaves no line.
    engine::Trace::Write(
        {{"event", "map"}, {"template", S(templatePath)}, {"forgiving", forgiving}, {"catalogue", catalogue}});
}

void Finish() { engine::Trace::Write({{"event", "finish"}}); }

void Score(int score) { engine::Trace::Write({{"event", "score"}, {"score", score}}); }

void WinScore(int metres, int bestMetres) {
    // Both numbers must arrive in metres, as nothing is converted here: at ten metres per unit, a
    // best score of 12 has to be passed as 120.
    engine::Trace::Write({{"event", "winScore"}, {"score", metres}, {"best", bestMetres}});
}

void Skins(std::string_view op, int skin) { engine::Trace::Write({{"event", "skins"}, {"op", S(op)}, {"skin", skin}}); }
// Separate from Skins because the shown and browse form has a locked field, while the select and
// back form must not carry one.
void SkinOnShow(std::string_view op, int skin, bool locked) {
    engine::Trace::Write({{"event", "skins"}, {"op", S(op)}, {"skin", skin}, {"locked", locked}});
}

void App(std::string_view name, std::string_view op, std::string_view by) {
    engine::Trace::Write({{"event", "app"}, {"name", S(name)}, {"op", S(op)}, {"by", S(by)}});
}

void AppIntroduced(std::string_view name, int level, std::string_view caption) {
    // Has level and caption in place of by, so it cannot go through App.
    engine::Trace::Write({{"event", "app"}, {"name", S(name)}, {"op", "introduced"}, {"level", level}, {"caption", S(caption)}});
}

void AppTapped(std::string_view name, std::optional<engine::Vec2> point, std::optional<std::array<float, 4>> rect) {
    // The long form needs both point and rect. With only one of them known, that one is dropped
    // and the short form is written, since a line with just one of the two fits no form.
    if (!point || !rect) {
        App(name, "tapped", "player");
        return;
    }
    // The rectangle keeps its order of x, y, width, height: an area 100 wide and 50 high at (20,
    // 30) is written as [20, 30, 100, 50].
    engine::Trace::Write({{"event", "app"}, {"name", S(name)}, {"op", "tapped"}, {"by", "player"},
                          {"point", {point->x, point->y}}, {"rect", {(*rect)[0], (*rect)[1], (*rect)[2], (*rect)[3]}}});
}
void ObstacleDestroyed(std::string_view name, std::string_view by) {
    engine::Trace::Write({{"event", "obstacle"}, {"name", S(name)}, {"op", "destroyed"}, {"by", S(by)}});
}

void ObstaclePassed(std::string_view name, float gap) {
    engine::Trace::Write({{"event", "obstacle"}, {"name", S(name)}, {"op", "passed"}, {"gap", gap}});
}

void ObstacleClosing(std::string_view name) {
    engine::Trace::Write({{"event", "obstacle"}, {"name", S(name)}, {"op", "closing"}});
}

void Helper(std::string_view name, std::string_view op) {
    engine::Trace::Write({{"event", "helper"}, {"name", S(name)}, {"op", S(op)}});
}

void Screen(std::string_view name, std::string_view op) {
    engine::Trace::Write({{"event", "screen"}, {"name", S(name)}, {"op", S(op)}});
}

void ScreenStep(std::string_view name, std::string_view op, int value) {
    // The size and speed steps carry a value, which the shown, hidden and gone lines of Screen do
    // not have.
    engine::Trace::Write({{"event", "screen"}, {"name", S(name)}, {"op", S(op)}, {"value", value}});
}

void Nuke(std::string_view op, std::string_view target) {
    // An empty target is still written, because the nuke form requires the field.
    engine::Trace::Write({{"event", "nuke"}, {"op", S(op)}, {"target", S(target)}});
}

void Bonus(std::string_view op, std::string_view app) {
    engine::Trace::Write({{"event", "bonus"}, {"op", S(op)}, {"app", S(app)}});
}

void Setting(std::string_view name, bool on) {
    engine::Trace::Write({{"event", "setting"}, {"name", S(name)}, {"on", on}});
}

void Language(std::string_view code) { engine::Trace::Write({{"event", "language"}, {"code", S(code)}}); }

void Sound(std::string_view name, float volume, float pitch, bool played) {
    // The played flag is a field and not a condition: a request passed with false is written as
    // well.
    engine::Trace::Write(
        {{"event", "sound"}, {"name", S(name)}, {"volume", volume}, {"pitch", pitch}, {"played", played}});
}

void Haptic(std::string_view kind, bool played) {
    engine::Trace::Write({{"event", "haptic"}, {"kind", S(kind)}, {"played", played}});
}

void Ad(std::string_view kind, bool shown, bool rewarded) {
    engine::Trace::Write({{"event", "ad"}, {"kind", S(kind)}, {"shown", shown}, {"rewarded", rewarded}});
}

void AdNotice(std::string_view text) {
    // Shares the event "ad" with Ad and AdHeld but has text instead of shown and rewarded, so a
    // reader must look at kind before using those two.
    engine::Trace::Write({{"event", "ad"}, {"kind", "notice"}, {"text", S(text)}});
}

void ConnectionRetry(bool online) {
    engine::Trace::Write({{"event", "connection"}, {"op", "retry"}, {"online", online}});
}

void Overlay(std::string_view name, bool shown) {
    // The flag becomes one of the two words the schema allows for op: true gives "shown", false
    // gives "hidden".
    engine::Trace::Write({{"event", "overlay"}, {"name", S(name)}, {"op", shown ? "shown" : "hidden"}});
}

void AnalyticsStarted(int level, bool accepted) {
    engine::Trace::Write({{"event", "analytics"}, {"op", "OnGameStarted"}, {"level", level}, {"accepted", accepted}});
}

void AnalyticsFinished(bool complete, float score, bool accepted) {
    engine::Trace::Write(
        {{"event", "analytics"}, {"op", "OnGameFinished"}, {"complete", complete}, {"score", score}, {"accepted", accepted}});
}

void BelowCourse(float y, bool finished) {
    engine::Trace::Write({{"event", "runner"}, {"op", "belowCourse"}, {"y", y}, {"finished", finished}});
}

void BatteryCut(float left) { engine::Trace::Write({{"event", "battery"}, {"op", "cut"}, {"left", left}}); }
void BatteryPickup(float left) { engine::Trace::Write({{"event", "battery"}, {"op", "pickup"}, {"left", left}}); }
// No left field here, unlike cut and pickup: the form for an empty battery has op alone.
void BatteryEmpty() { engine::Trace::Write({{"event", "battery"}, {"op", "empty"}}); }
void BatteryUpgrade(int level) { engine::Trace::Write({{"event", "battery"}, {"op", "upgrade"}, {"level", level}}); }

// The event name contains a space and differs from the "finish" event, so readers must compare the
// whole name.
void FinishRunEnded(std::string_view ended) { engine::Trace::Write({{"event", "finish run"}, {"ended", S(ended)}}); }

void Steer(float finger, float to) { engine::Trace::Write({{"event", "steer"}, {"finger", finger}, {"to", to}}); }

void Strike(std::string_view app, engine::Vec3 from, engine::Vec3 to, float length) {
    // The length is written as passed and not worked out from the two points, so the caller must
    // keep the three in step.
    engine::Trace::Write({{"event", "strike"}, {"app", S(app)}, {"from", {from.x, from.y, from.z}},
                          {"to", {to.x, to.y, to.z}}, {"length", length}});
}

void Hit(std::string_view obstacle, engine::Vec3 at, std::string_view effect, float flash) {
    engine::Trace::Write({{"event", "hit"}, {"obstacle", S(obstacle)}, {"at", {at.x, at.y, at.z}},
                          {"effect", S(effect)}, {"flash", flash}});
}

void AdHeld(std::string_view kind, std::string_view held) {
    // Sets shown and rewarded to false itself, so a held ad reads like one that was not shown,
    // with held giving the reason. The schema has this form for interstitial only, and kind goes
    // through as given.
    engine::Trace::Write({{"event", "ad"}, {"kind", S(kind)}, {"shown", false}, {"rewarded", false}, {"held", S(held)}});
}

void BotTapWindow(std::string_view app, float window) {
    engine::Trace::Write({{"event", "bot"}, {"op", "tapWindow"}, {"app", S(app)}, {"window", window}});
}

void Pause(std::string_view why) { engine::Trace::Write({{"event", "pause"}, {"why", S(why)}}); }

void Resume() { engine::Trace::Write({{"event", "resume"}}); }

}  // namespace Orvane::GameTrace
