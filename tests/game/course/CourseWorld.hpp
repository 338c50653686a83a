// A small world for the course objects: the services, the managers, the camera rig and the real
// runner, with one fixture map built by the game itself (Game.Reset), then put in Playing.
// Frames are 0.02 s, so each frame runs exactly one physics step.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/EngineState.hpp"
#include "engine/scene/Scene.hpp"

namespace Orvane {
class Game;
class Map;
class Player;
class Character;
class Cam;
}  // namespace Orvane

namespace course_test {

class CourseWorld : public ::testing::Test {
protected:
    static constexpr double kFrame = 0.02;

    void SetUp() override;
    void TearDown() override;

    // Builds the world with `mapPath` (under the fixtures, "Maps/Gates") as the current map, runs the
    // first frame (state Home, map built) and, if asked, starts the run.
    void Boot(const std::string& mapPath, bool play = true);
    void Frames(int n);
    void Seconds(double s) { Frames(static_cast<int>(s / kFrame + 0.5)); }
    // Runs frames until `done` holds (true) or `limit` seconds have passed (false).
    template <typename Fn>
    bool RunUntil(Fn&& done, double limit = 5) {
        for (int i = 0; i < static_cast<int>(limit / kFrame); ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }

    // Trace lines written so far with this "event" (and, if given, this "name").
    std::vector<nlohmann::json> Traced(const std::string& event, const std::string& name = "") const;
    int Sounds(const std::string& name) const;
    int StatesEntered(const std::string& state) const;

    engine::GameObject* MapChild(const std::string& path) const;
    engine::Vec3 RunnerPosition() const;
    // Puts the runner at `p` with no velocity, as if it had just arrived there.
    void PlaceRunner(const engine::Vec3& p);
    void SteerTo(float x);

    // The world's own clock, random stream, store (empty, in memory) and trace, for the test's time.
    engine::EngineState state;
    engine::EngineState::Scope scope{state};
    engine::Scene scene;
    Orvane::Game* game = nullptr;
    Orvane::Player* player = nullptr;
    Orvane::Character* runner = nullptr;
    Orvane::Cam* cam = nullptr;
    Orvane::Map* map() const;

private:
    std::filesystem::path tracePath_;
};

}  // namespace course_test
