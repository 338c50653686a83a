/*
 * Carries a test through the life of a fixture world: services and the trace file go up first,
 * Boot then loads the world scene with the chosen map, and the other helpers step frames, move the
 * runner and read results back. The pointers to the game, player, camera and runner are filled by
 * Boot, so helpers that use the runner need it to have succeeded. What the game did is read from
 * the trace, which is parsed afresh on each query.
 */
#include "CourseWorld.hpp"

#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "engine/app/Registration.hpp"
#include "engine/app/Trace.hpp"
#include "engine/log/Log.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/resources/Template.hpp"
#include "engine/store/KeyValueStore.hpp"
#include "engine/time/Time.hpp"
#include "game/core/Game.hpp"
#include "game/scene/GameRegistration.hpp"
#include "game/core/Map.hpp"
#include "game/core/ResourcesManager.hpp"
#include "game/runner/Cam.hpp"
#include "game/runner/Character.hpp"
#include "game/runner/Player.hpp"

namespace fs = std::filesystem;

namespace course_test {

void CourseWorld::SetUp() {
    engine::Log::SetStderrEnabled(false);
    engine::Resources::SetRoots({fs::path(RH_SOURCE_DIR) / "tests/game/course/fixtures", RH_RESOURCES_DIR});
    engine::RegisterEngineComponents();
    Orvane::RegisterGameComponents();
    std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(test.begin(), test.end(), '/', '-');  // parameterised tests are named "Name/0"
    // The process id and the test name keep the traces of tests running side by side apart. A
    // slash left in the name would be taken as a directory.
    tracePath_ = fs::path(testing::TempDir()) / ("rh-course-" + std::to_string(::getpid()) + "-" + test + ".jsonl");
    ASSERT_TRUE(engine::Trace::Open(tracePath_.string()));
    engine::InstallEngineSystems(scene, false);
}

void CourseWorld::TearDown() {
    scene.Quit();
    fs::remove(tracePath_);
    engine::Log::SetStderrEnabled(true);
}

void CourseWorld::Boot(const std::string& mapPath, bool play) {
    auto world = engine::Resources::Load<engine::Template>("Scenes/CourseWorld");
    auto mapTemplate = engine::Resources::Load<engine::Template>(mapPath);
    ASSERT_TRUE(world && mapTemplate) << mapPath;
    scene.Instantiate(*world->root());
    game = scene.FindComponent<Orvane::Game>();
    player = scene.FindComponent<Orvane::Player>();
    cam = scene.FindComponent<Orvane::Cam>();
    auto* catalogue = scene.FindComponent<Orvane::ResourcesManager>();
    ASSERT_TRUE(game && player && cam && catalogue && player->character);
    runner = player->character.get();
    catalogue->setMapLast(mapTemplate);  // the game's first Home builds this map
    // The map exists only after this tick, so the catalogue must be given its template before it
    // and map() can be checked only after it.
    Frames(1);
    ASSERT_TRUE(map());
    ASSERT_EQ(map()->gameObject()->name, mapTemplate->root()->name);
    if (play) game->setState(Orvane::Game::States::Playing);
}

void CourseWorld::Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Tick(kFrame);
}

Orvane::Map* CourseWorld::map() const { return game ? game->map() : nullptr; }

std::vector<nlohmann::json> CourseWorld::Traced(const std::string& event, const std::string& name) const {
    std::vector<nlohmann::json> out;
    std::ifstream in(tracePath_);
    std::string line;
    while (std::getline(in, line)) {
        // With exceptions switched off, a line that does not parse, such as one cut short, comes
        // back as discarded and is skipped instead of ending the test.
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || j.value("event", "") != event) continue;
        // An empty name lets each line of the event through, including lines that have no name
        // field at all.
        if (!name.empty() && j.value("name", "") != name) continue;
        out.push_back(j);
    }
    return out;
}

int CourseWorld::Sounds(const std::string& name) const { return static_cast<int>(Traced("sound", name).size()); }

int CourseWorld::StatesEntered(const std::string& state) const {
    int n = 0;
    // The state is kept in its own field rather than in "name", so it cannot be passed to Traced
    // as the filter and is compared here.
    for (auto& j : Traced("state"))
        if (j.value("state", "") == state) ++n;
    return n;
}

engine::GameObject* CourseWorld::MapChild(const std::string& path) const {
    engine::Transform* t = map() ? map()->transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
}

engine::Vec3 CourseWorld::RunnerPosition() const { return runner->transform()->position(); }

void CourseWorld::PlaceRunner(const engine::Vec3& p) {
    runner->transform()->setPosition(p);
    // The destination moves with the body; left behind, it would have the runner steer back
    // towards the place it came from.
    runner->destination = p;
    if (auto* rb = runner->rb()) rb->setVelocity(engine::Vec3::Zero());
}

void CourseWorld::SteerTo(float x) { runner->destination.x = x; }

}  // namespace course_test
