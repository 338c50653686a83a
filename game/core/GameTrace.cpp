#include "game/core/GameTrace.hpp"

#include <string>

#include "engine/app/Trace.hpp"

namespace Orvane::GameTrace {

void App(std::string_view name, std::string_view op, std::string_view by) {
    engine::Trace::Write({{"event", "app"}, {"name", std::string(name)}, {"op", std::string(op)}, {"by", std::string(by)}});
}

void ObstacleDestroyed(std::string_view name, std::string_view by) {
    engine::Trace::Write(
        {{"event", "obstacle"}, {"name", std::string(name)}, {"op", "destroyed"}, {"by", std::string(by)}});
}

void Helper(std::string_view name, std::string_view op) {
    engine::Trace::Write({{"event", "helper"}, {"name", std::string(name)}, {"op", std::string(op)}});
}

void Screen(std::string_view name, std::string_view op) {
    engine::Trace::Write({{"event", "screen"}, {"name", std::string(name)}, {"op", std::string(op)}});
}

void ScreenStep(std::string_view name, std::string_view op, int value) {
    engine::Trace::Write(
        {{"event", "screen"}, {"name", std::string(name)}, {"op", std::string(op)}, {"value", value}});
}

void Nuke(std::string_view op, std::string_view target) {
    engine::Trace::Write({{"event", "nuke"}, {"op", std::string(op)}, {"target", std::string(target)}});
}

void Bonus(std::string_view op, std::string_view app) {
    engine::Trace::Write({{"event", "bonus"}, {"op", std::string(op)}, {"app", std::string(app)}});
}

void ObstaclePassed(std::string_view name, float gap) {
    engine::Trace::Write({{"event", "obstacle"}, {"name", std::string(name)}, {"op", "passed"}, {"gap", gap}});
}

void Finish() { engine::Trace::Write({{"event", "finish"}}); }

void Score(int score) { engine::Trace::Write({{"event", "score"}, {"score", score}}); }

void Pause(std::string_view why) { engine::Trace::Write({{"event", "pause"}, {"why", std::string(why)}}); }

void Resume() { engine::Trace::Write({{"event", "resume"}}); }

}  // namespace Orvane::GameTrace
