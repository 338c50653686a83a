// A small world for the phone's apps, built in code: services, progress, the game (held out of its
// first frame so it never builds a map), the camera rig, the player with its runner and app row,
// and a map with ground and side roads on demand. Sounds and haptics are read from the trace.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/anim/Animator.hpp"
#include "engine/app/EngineState.hpp"
#include "engine/app/Registration.hpp"
#include "engine/app/Trace.hpp"
#include "engine/log/Log.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/resources/Template.hpp"
#include "engine/render/Camera.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/store/KeyValueStore.hpp"
#include "engine/time/Time.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/runner/BatteryScreen.hpp"
#include "game/apps/BtApp.hpp"
#include "game/core/DataManager.hpp"
#include "game/core/Game.hpp"
#include "game/scene/GameRegistration.hpp"
#include "game/core/Map.hpp"
#include "game/runner/Cam.hpp"
#include "game/runner/CameraFollow.hpp"
#include "game/runner/Character.hpp"
#include "game/runner/Player.hpp"
#include "game/services/OVManager.hpp"
#include "game/services/SoundManager.hpp"
#include "game/services/VibrationManager.hpp"

namespace apps_test {

using engine::Time;
using engine::Vec3;

// Reads back what the services wrote to the trace.
class TraceRecorder {
public:
    TraceRecorder() {
        file_ = std::filesystem::temp_directory_path() /
                ("rh-apps-trace-" + std::to_string(::getpid()) + "-" + std::to_string(next_++) + ".jsonl");
        engine::Trace::Open(file_.string());
    }
    ~TraceRecorder() {
        engine::Trace::Close();
        std::filesystem::remove(file_);
    }
    std::vector<nlohmann::json> Events(const std::string& kind) const {
        std::vector<nlohmann::json> out;
        std::ifstream in(file_);
        std::string line;
        while (std::getline(in, line)) {
            auto j = nlohmann::json::parse(line, nullptr, false);
            if (!j.is_discarded() && j.value("event", "") == kind) out.push_back(j);
        }
        return out;
    }
    // The names of the sound effects played, in order.
    std::vector<std::string> Sounds() const {
        std::vector<std::string> out;
        for (auto& e : Events("sound")) out.push_back(e["name"]);
        return out;
    }

private:
    static inline int next_ = 0;
    std::filesystem::path file_;
};

// Log lines of the engine, kept while it lives.
class LogRecorder {
public:
    LogRecorder() {
        id_ = engine::Log::AddSink([this](engine::LogLevel, std::string_view text) { lines.emplace_back(text); });
    }
    ~LogRecorder() { engine::Log::RemoveSink(id_); }
    int Count(const std::string& text) const { return int(std::count(lines.begin(), lines.end(), text)); }
    std::vector<std::string> lines;

private:
    int id_ = 0;
};

class AppsWorld : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        engine::Resources::SetRoots({RH_RESOURCES_DIR});
        engine::RegisterEngineComponents();
        Orvane::RegisterGameComponents();
        engine::InstallEngineSystems(scene, false);

        auto* services = scene.CreateGameObject("OVManager");
        services->SetActive(false);
        services->AddComponent<Orvane::OVManager>();
        scene.CreateGameObject("Sound", services->transform())->AddComponent<Orvane::SoundManager>();
        scene.CreateGameObject("Vibration", services->transform())->AddComponent<Orvane::VibrationManager>();
        services->SetActive(true);

        data = scene.CreateGameObject("Data")->AddComponent<Orvane::DataManager>();
        game = scene.CreateGameObject("Game")->AddComponent<Orvane::Game>();
        game->setEnabled(false);  // its first frame would go Home and build a map from the catalogue
        BuildCamera();
        BuildPlayer();
    }
    void TearDown() override { engine::Log::SetStderrEnabled(true); }

    void BuildCamera() {
        auto* rig = scene.CreateGameObject("CamRig");
        rig->SetActive(false);
        lens = scene.CreateGameObject("Lens", rig->transform())->AddComponent<engine::Camera>();
        lens->fieldOfView = 64;
        follow = rig->AddComponent<Orvane::CameraFollow>();
        follow->minPos = {-2, -9999, -9999};
        follow->maxPos = {2, 9999, 9999};
        cam = rig->AddComponent<Orvane::Cam>();
        cam->ovCamera = lens;
        rig->SetActive(true);
    }

    void BuildPlayer() {
        auto* root = scene.CreateGameObject("Player");
        root->SetActive(false);
        player = root->AddComponent<Orvane::Player>();
        auto* runnerGo = scene.CreateGameObject("Runner", root->transform());
        runnerGo->tag = "Player";
        runnerGo->layer = engine::Layers::Player;
        body = runnerGo->AddComponent<engine::Rigidbody>();
        body->freezeRotation = true;
        character = runnerGo->AddComponent<Orvane::Character>();
        auto* bodyGo = scene.CreateGameObject("Body", runnerGo->transform());
        bodyGo->layer = engine::Layers::Player;
        auto* capsule = bodyGo->AddComponent<engine::CapsuleCollider>();
        capsule->setRadius(0.2f);
        capsule->setHeight(1.3f);
        capsule->setCenter({0, 0.65f, 0});
        fxSpeed = scene.CreateGameObject("fxSpeed", root->transform());
        fxSpeed->SetActive(false);
        auto* row = scene.CreateGameObject("appPos", root->transform());
        appPos = engine::RectTransform::Ensure(row);
        appPos->setSizeDelta({520, 300});
        BuildBatteryScreen(root->transform());
        player->character = character;
        player->fxSpeed = fxSpeed;
        player->appPos = appPos;
        player->batteryScreen = batteryScreen;
        root->SetActive(true);
        Frames(1);  // first frames: the character idles, the player listens to the game
    }

    void BuildBatteryScreen(engine::Transform* parent) {
        auto* screen = scene.CreateGameObject("BatteryScreen", parent);
        engine::RectTransform::Ensure(screen);
        auto* bg = scene.CreateGameObject("BatteryBg", screen->transform());
        engine::RectTransform::Ensure(bg)->setSizeDelta({300, 560});
        auto* fill = scene.CreateGameObject("Fill", bg->transform());
        engine::RectTransform::Ensure(fill);
        auto* bar = fill->AddComponent<engine::Image>();
        bar->type = engine::Image::Type::Filled;
        bar->fillMethod = engine::Image::FillMethod::Vertical;
        batteryScreen = screen->AddComponent<Orvane::BatteryScreen>();
        batteryScreen->batteryBg = bg->transform();
        batteryScreen->batteryFill = bar;
        batteryScreen->gradient = {{0, engine::Color{1, 0, 0, 1}}, {1, engine::Color{0, 1, 0, 1}}};
        batteryScreen->blinkTimeOn = 0.2f;
        batteryScreen->blinkTimeOff = 0.1f;
    }

    // An app of type T on the phone: its object carries the component and an animator whose
    // "Action" trigger plays a press state; its child "bAction" is the button.
    template <typename T>
    T* SpawnApp(const std::string& name = "App") {
        auto* go = scene.CreateGameObject(name, appPos);
        go->SetActive(false);
        engine::RectTransform::Ensure(go)->setSizeDelta({140, 140});
        auto* icon = scene.CreateGameObject("bAction", go->transform());
        engine::RectTransform::Ensure(icon)->StretchToParent();
        icon->AddComponent<engine::Image>();
        auto* button = icon->AddComponent<engine::Button>();
        auto* finger = scene.CreateGameObject("finger", go->transform());
        finger->SetActive(false);
        auto* animator = go->AddComponent<engine::Animator>();
        animator->states = {{"Idle", "", true, 1}, {"Action", "", false, 1}};
        engine::AnimTransition press;
        press.to = "Action";
        press.trigger = "Action";
        animator->transitions = {press};
        T* app = go->AddComponent<T>();
        app->bAction = button;
        app->finger = finger;
        go->SetActive(true);
        return app;
    }

    // A map under the game: its creation resets the runner and the camera, as a new map does.
    Orvane::Map* CreateMap(int sideRoads = 0) {
        auto* go = scene.CreateGameObject("Map", game->transform());
        go->SetActive(false);
        auto* ground = scene.CreateGameObject("Ground", go->transform());
        auto* roads = scene.CreateGameObject("SideRoads", go->transform());
        for (int i = 0; i < sideRoads; ++i) AddSideRoad(roads->transform(), i);
        auto* map = go->AddComponent<Orvane::Map>();
        map->ground = ground->transform();
        map->sideroadsParent = roads->transform();
        go->SetActive(true);
        game->setMap(map);
        return map;
    }

    // A side road: a box trigger with the side-road component on the road's own object.
    void AddSideRoad(engine::Transform* parent, int i);

    void Play() { game->setState(Orvane::Game::States::Playing); }

    // Frames of one physics step each, so "after N frames" reads "after N steps".
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Tick(Time::fixedDeltaTime);
    }
    void Seconds(double s) { Frames(int(s / Time::fixedDeltaTime + 0.5)); }

    // The world's own clock, random stream, store (empty, in memory) and trace, for the test's time.
    engine::EngineState state;
    engine::EngineState::Scope scope{state};
    engine::Scene scene;
    Orvane::DataManager* data = nullptr;
    Orvane::Game* game = nullptr;
    engine::Camera* lens = nullptr;
    Orvane::CameraFollow* follow = nullptr;
    Orvane::Cam* cam = nullptr;
    Orvane::Player* player = nullptr;
    Orvane::Character* character = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::GameObject* fxSpeed = nullptr;
    engine::RectTransform* appPos = nullptr;
    Orvane::BatteryScreen* batteryScreen = nullptr;
};

}  // namespace apps_test
