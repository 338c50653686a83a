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

}  // namespace Orvane::GameTrace
