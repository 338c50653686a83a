// GameApp: assembles the game around the engine's app loop: the progress store, the resources,
// the window or the headless platform, sound, the engine's systems, the services' settings from
// the command line, the main scene, scripted input, trace samples and the screenshot.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/App.hpp"
#include "engine/app/InputScript.hpp"
#include "engine/math/Vec.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/scene/Ref.hpp"
#include "game/autoplay/Profile.hpp"

namespace Orvane {

class MenuPause;
struct ServiceOptions;

namespace Autoplay {
class Autoplayer;
class CloseCalls;
}  // namespace Autoplay

struct GameOptions {
    std::string ads;  // house | reward | fail | none; empty: house in a window, reward headless
    bool offline = false, online = false;
    bool reduceMotion = false;
    std::optional<int> level;
    std::optional<double> traceSamples;
    std::string input;
    std::vector<std::string> apps;  // app templates put on the phone for every run
    std::string lang;               // --lang CODE; empty: the stored choice, else the locale
    Autoplay::Profile bot;          // the bot's limits and constraints (--bot-...)
};

void AddGameOptions(CLI::App& cli, GameOptions& g);

class GameApp {
public:
    GameApp(engine::AppOptions options, GameOptions game);
    ~GameApp();
    // Everything up to the main scene; false (with a logged reason) when the game cannot start.
    bool Boot(const std::string& argv0 = "");
    // Runs the loop; the exit code (2 for a bad scripted input, 1 for a failure).
    int Run();
    engine::App& app() { return *app_; }
    engine::Scene& scene() { return app_->scene(); }
    bool windowed() const { return windowed_; }

private:
    void OpenPlatform();
    void ConfigureServices();
    std::string ChosenLanguage() const;
    // The services' options in this game's context.
    ServiceOptions& services();
    void StartDeferredSound();
    void FeedScriptedInput();
    void AfterFrame();
    void TraceSample();
    // False (with the usage error logged) when an --app name is no app template.
    bool CheckOptionApps(const std::filesystem::path& resources);
    void AddOptionApps();
    void ReportStats();

    engine::AppOptions options_;
    GameOptions game_;
    std::unique_ptr<engine::App> app_;
    engine::AudioSystem audio_;
    std::optional<engine::InputScript> script_;
    std::unique_ptr<Autoplay::Autoplayer> autoplayer_;  // --autoplay
    std::unique_ptr<Autoplay::CloseCalls> closeCalls_;  // traced with --trace
    bool soundDeferred_ = false;  // the audio waits for the platform to allow sound
    engine::Ref<MenuPause> pause_;  // hears the frame's platform events first
    bool booted_ = false;
    bool windowed_ = false;
    bool screenshotTaken_ = false;
    double nextSample_ = 0;
    int exitCode_ = 0;
    engine::Handle optionAppsMap_;  // the map the --app apps were last put on the phone for
};

}  // namespace Orvane
