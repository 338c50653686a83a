/*
 * Starts a session, drives it frame by frame and turns its outcome into an exit code. Boot builds
 * everything in a fixed order, since later steps use what earlier ones opened, and Run refuses to
 * start unless Boot got to its end. In between, two hooks carry the work of a frame: one before it
 * for platform events, scripted input and the bot, one after it for music, option apps, samples
 * and the screenshot. Failures meet in exitCode_, which outranks the loop's own code. Boot, Run
 * and the destructor each enter the app's engine state before they touch anything else.
 */
#include "game/scene/GameApp.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/app/MaterialLibrary.hpp"
#include "engine/app/Registration.hpp"
#include "engine/app/Trace.hpp"
#include "engine/input/Input.hpp"
#include "engine/log/Log.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/ProgramCache.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/resources/Template.hpp"
#include "engine/store/KeyValueStore.hpp"
#include "engine/time/Time.hpp"
#include "engine/ui/Font.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Strings.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/apps/AppTray.hpp"
#include "game/autoplay/Autoplayer.hpp"
#include "game/autoplay/CloseCalls.hpp"
#include "game/core/DataManager.hpp"
#include "game/core/Game.hpp"
#include "game/core/GameTrace.hpp"
#include "game/core/GameContext.hpp"
#include "game/core/Map.hpp"
#include "game/menus/MenuPause.hpp"
#include "game/scene/GameRegistration.hpp"
#include "game/runner/Character.hpp"
#include "game/runner/Player.hpp"
#include "game/services/OVDataManager.hpp"
#include "game/services/ServiceOptions.hpp"

namespace fs = std::filesystem;

namespace Orvane {

void AddGameOptions(CLI::App& cli, GameOptions& g) {
    cli.add_option("--ads", g.ads, "Ads policy: house (window default), reward (headless default), fail, none")
        ->check(CLI::IsMember({"house", "reward", "fail", "none"}));
    // The parser refuses both flags together; with neither, ConfigureServices leaves the network
    // state unforced.
    auto* off = cli.add_flag("--offline", g.offline, "Report no network connection");
    cli.add_flag("--online", g.online, "Report a network connection")->excludes(off);
    cli.add_flag("--reduce-motion", g.reduceMotion,
                 "The system asks for less motion: reduce motion is on unless the player turned it off");
    cli.add_option("--level", g.level, "Start at level N (writes the stored level)")->check(CLI::Range(1, 100000));
    // The lower bound keeps the period above zero, so every sample moves the next due time
    // forward.
    cli.add_option("--trace-samples", g.traceSamples, "Trace the runner every S simulated seconds")
        ->check(engine::FiniteRange(0.001, 3600.0));
    cli.add_option("--input", g.input, "Replay pointer events and taps from a JSON file")->check(engine::NonEmpty());
    cli.add_option("--app", g.apps, "Put app NAME (its template, e.g. BtFire) on the phone for every run; repeatable");
    cli.add_option("--lang", g.lang, "Language: " + engine::Strings::LanguageList() + " (default: the settings' choice, else the locale)")
        ->check(CLI::Validator(
            [](std::string& code) {
                // For the parser an empty result accepts the value, and a text refuses it and is
                // shown as the reason.
                return engine::Strings::IsKnown(code)
                           ? std::string()
                           : "no language '" + code + "'; the languages are: " + engine::Strings::LanguageList();
            },
            "CODE"));
    Autoplay::AddBotOptions(cli, g.bot);
    // The lookup gives null when the engine's options are not on this parser yet, so they must be
    // added before this function runs for the check to take hold.
    if (CLI::Option* quit = cli.get_option_no_throw("--quit-on-state"))  // the engine's option, the game's states
        quit->check(CLI::IsMember({Game::StateName(Game::States::Home), Game::StateName(Game::States::Playing),
                                   Game::StateName(Game::States::Lose), Game::StateName(Game::States::Win)}));
}

namespace {

// The loop the home menu starts (the sound manager's default track).
constexpr const char* kMusic = "Music";
#ifdef __EMSCRIPTEN__
constexpr bool kStartUpThreads = false;  // a page runs on one thread
#else
constexpr bool kStartUpThreads = true;
#endif

// A variable that is set but empty counts as unset. With XDG_DATA_HOME=/data the result is
// /data/runaway-handset; without it and without HOME the data goes under the working folder.
fs::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "runaway-handset";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "runaway-handset";
    return fs::current_path() / "runaway-handset-data";
}

// The source tree's resources when run from a build folder, else next to the working folder.
fs::path DefaultResources(const std::string& argv0) {
    // Climbs from the program's folder and takes the first parent that holds resources/Scenes:
    // /src/build/bin/game tries /src/build/bin, /src/build, then /src. The root folder itself is
    // not tried. A bare program name is resolved against the working folder.
    if (!argv0.empty())
        for (fs::path p = fs::absolute(argv0).parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path())
            if (fs::is_directory(p / "resources" / "Scenes")) return p / "resources";
    return fs::current_path() / "resources";
}

}  // namespace

// The engine's app (and with it this game's engine state) is made first: everything the game sets
// up, from its trace and its store on, is its own.
GameApp::GameApp(engine::AppOptions options, GameOptions game)
    : options_(std::move(options)), game_(std::move(game)), app_(std::make_unique<engine::App>(options_)) {}

GameApp::~GameApp() {
    // The scene goes first (its last hooks still store and trace), then this game's store and trace.
    engine::EngineState::Scope scope(app_->state());
    app_->CloseScene();
    audio_.Shutdown();
    engine::KeyValueStore& store = engine::KeyValueStore::Default();
    // Save gets a last try here; what is still pending after it fails exists only in memory, so
    // the count is logged before the store goes.
    if (!store.Save() && store.PendingCount())
        engine::Log::Error("store: {} value(s) the progress file refused are lost with this session",
                           store.PendingCount());
    engine::Trace::Close();
}

void GameApp::OpenPlatform() {
    if (options_.headless) return;
    auto window = engine::MakeWindowPlatform();
    engine::WindowOptions w;
    w.title = "Runaway Handset";
    w.width = options_.width;
    w.height = options_.height;
    if (!window || !window->Open(w)) {
        // From here options_.headless is still false although there is no window, so later choices
        // have to go by windowed_.
        engine::Log::Warning("no window could be opened: running headless");
        return;
    }
    windowed_ = true;
    app_->SetPlatform(std::move(window));
    // The callback holds a bare pointer to this object, so it must not be called after the object
    // is gone.
    services().rumble = [this](float strength, int ms) { app_->platform().Vibrate(strength, ms); };
}

bool GameApp::Boot(const std::string& argv0) {
    engine::EngineState::Scope scope(app_->state());
    if (!options_.trace.empty() && !engine::Trace::Open(options_.trace)) {
        engine::Log::Error("usage error: --trace {}: cannot write the file", options_.trace);
        exitCode_ = 2;  // refused before the run, like every option naming an unusable file
        return false;
    }
    fs::path resources = options_.resources.empty() ? DefaultResources(argv0) : fs::path(options_.resources);
    fs::path generated = RH_GENERATED_DIR;
    engine::Resources::SetRoots({resources, generated});
    if (!engine::Font::Default()) {  // every screen has text; the reason is in the log already
        engine::Log::Error("the UI font '{}' is missing or damaged", engine::Font::DefaultFile());
        exitCode_ = 1;
        return false;
    }
    fs::path dataDir = options_.dataDir.empty() ? DefaultDataDir() : fs::path(options_.dataDir);
    // Set before the store opens, so that even its first write finds the hook in place.
    engine::KeyValueStore::afterWrite = engine::PersistFiles;
    engine::KeyValueStore::OpenDefault(dataDir);
    engine::ProgramCache::directory = dataDir / "shaders";
    // ChosenLanguage reads the player's stored choice, so the store has to be open by now.
    engine::Strings::SetLanguage(ChosenLanguage());
    engine::RegisterEngineComponents();
    RegisterGameComponents();
    engine::LoadMaterialLibrary("Data/Materials");

    if (!game_.input.empty()) {
        std::string error;
        script_ = engine::InputScript::Load(game_.input, error);
        if (!script_) {
            engine::Log::Error("usage error: --input {}", error);
            exitCode_ = 2;
            return false;
        }
    }

    // Checked before the sound device and the window are touched, so a mistyped name ends the run
    // without a window flashing up.
    if (!CheckOptionApps(resources)) {
        exitCode_ = 2;
        return false;
    }

    services().dataDir = dataDir;
    engine::AudioSystem::Options audioOptions;
    audioOptions.musicDir = generated / "Sounds" / "Music";
    // The sound device and the music loop get ready while the window opens (each costs a start
    // milliseconds); nothing else touches the audio system until the thread is joined.
    auto startAudio = [this, audioOptions] {
        if (audio_.Init(audioOptions)) audio_.PreloadMusic(kMusic);
    };
    std::thread audioStart;
    // The choice goes by the option because windowed_ is not known until OpenPlatform returns. The
    // window is opened on the calling thread and only the audio moves to the other one.
    if (!options_.headless && kStartUpThreads) audioStart = std::thread(startAudio);
    OpenPlatform();
    if (audioStart.joinable()) {
        // Reached only when no thread was started. A platform that does not allow sound yet gets
        // its device later through StartDeferredSound; otherwise the audio starts right here,
        // after the window.
        audioStart.join();
    } else if (windowed_ && !app_->platform().soundAllowed()) {  // a page before the first touch
        audio_.InitDeferred(audioOptions);
        audio_.PreloadMusic(kMusic);
        soundDeferred_ = true;
    } else if (windowed_) {
        startAudio();
    }
    if (!windowed_) audio_.InitSilent(audioOptions);  // headless, or the window failed: no sound
    if (!windowed_ && !options_.frames && !options_.seconds) {
        // A headless run needs an end.
        engine::Log::Info("headless: running 10 simulated seconds (use --seconds or --frames to choose)");
        app_->SetLength(10.0);
    }
    audio_.LoadEffects(generated / "Sounds" / "Effects");
    services().audio = &audio_;

    engine::InstallEngineSystems(scene(), windowed_);
    if (engine::Renderer* renderer = engine::Renderer::Of(scene()))
        renderer->antialiasing = renderer->DefaultAntialiasing(options_.msaa);
    // Runs before the main scene is instantiated, so a level given by --level is in the store
    // before the scene's objects can read it.
    ConfigureServices();

    auto mainScene = engine::Resources::Load<engine::Template>("Scenes/Main");
    if (!mainScene) {
        engine::Log::Error("the main scene 'Scenes/Main' is missing or malformed under '{}'", resources.string());
        exitCode_ = 1;
        return false;
    }
    scene().Instantiate(*mainScene->root());
    // Without a recognised mode there is no bot. The mode and the seed are engine options while
    // the limits come from the game's own, so they are joined in a copy and game_.bot stays as it
    // was parsed.
    if (auto mode = Autoplay::ParseMode(options_.autoplay)) {
        Autoplay::Profile bot = game_.bot;
        bot.mode = *mode;
        bot.seed = options_.seed;
        autoplayer_ = std::make_unique<Autoplay::Autoplayer>(scene(), bot);
    }
    if (engine::Trace::enabled()) closeCalls_ = std::make_unique<Autoplay::CloseCalls>();
    pause_ = scene().FindComponent<MenuPause>();
    // The order matters: sound is opened first, so it is ready for whatever the frame's events set
    // off, and the pause menu hears the real events before the script or the bot acts.
    app_->onEvents = [this](const std::vector<engine::PlatformEvent>& events) {
        if (soundDeferred_ && app_->platform().soundAllowed()) StartDeferredSound();
        if (pause_) pause_->OnPlatformEvents(events);
        FeedScriptedInput();
        if (autoplayer_) autoplayer_->BeforeFrame();
    };
    app_->afterFrame = [this] { AfterFrame(); };
    GameTrace::Start(options_.seed, windowed_, engine::Strings::language());
    // Set only at the very end: each early return above leaves it false, and Run then gives back
    // the exit code chosen there.
    booted_ = true;
    return true;
}

// The player's first touch lets the page make sound: the device opens and the music chosen
// meanwhile starts; the effects the game asked for before it were dropped, not kept for a burst.
void GameApp::StartDeferredSound() {
    // Cleared first, so the frames that follow do not open the device again.
    soundDeferred_ = false;
    audio_.OpenDeferred();
}

void GameApp::ConfigureServices() {
    // Goes by the window that really opened: a run whose window failed gets the reward policy like
    // a headless one. An --ads value then replaces the default.
    AdsPolicy policy = windowed_ ? AdsPolicy::House : AdsPolicy::Reward;
    if (!game_.ads.empty()) ParseAdsPolicy(game_.ads, policy);
    services().ads = policy;
    if (game_.offline) services().forcedOnline = false;
    else if (game_.online) services().forcedOnline = true;
    else services().forcedOnline.reset();
    services().reduceMotion = game_.reduceMotion;
    // The level goes into the progress store itself, so it stays for later runs on the same data
    // folder once it is saved.
    if (game_.level)  // as a player's progress would be
        engine::KeyValueStore::Default().SetInt(DataManager::LEVEL + "1", *game_.level);
}

// --lang, else what the player chose in the settings, else the system's locale, else English.
std::string GameApp::ChosenLanguage() const {
    // Returned unchecked because the option's validator has already refused unknown codes. The
    // stored choice has had no such check, so one that is not known is passed over.
    if (!game_.lang.empty()) return game_.lang;
    std::string stored = engine::KeyValueStore::Default().GetString(OVDataManager::LANGUAGE + "1");
    if (engine::Strings::IsKnown(stored)) return stored;
#ifdef __EMSCRIPTEN__
    // A page has the browser's list of languages (set before main by the page's script).
    if (const char* browser = std::getenv("RH_BROWSER_LANGUAGES"))
        if (auto lang = engine::Strings::FromLocaleList(browser)) return *lang;
#endif
    return engine::Strings::FromEnvironment();
}

ServiceOptions& GameApp::services() { return GameContext::Of(scene()).Value<ServiceOptions>(); }

void GameApp::FeedScriptedInput() {
    engine::Input* input = engine::Input::current();
    // Only a script that fails to feed gets past this line. The run is then asked to quit, and the
    // code 2 tells the caller that the input file was at fault.
    if (!script_ || !input || script_->Feed(scene(), *input)) return;
    exitCode_ = 2;
    app_->RequestQuit();
}

void GameApp::TraceSample() {
    Player* player = scene().FindComponent<Player>();
    Game* game = scene().FindComponent<Game>();
    // While the player, its character or the game is absent the sample is skipped, not postponed:
    // AfterFrame moves on to the next due time anyway.
    if (!player || !player->character || !game) return;
    engine::Vec3 p = player->character->transform()->position();
    GameTrace::Sample(Game::StateName(game->state()), p, player->character->runSpeed);
}

bool GameApp::CheckOptionApps(const fs::path& resources) {
    std::vector<std::string> known;
    std::error_code ec;
    // With the error code passed in, a missing Apps folder gives an empty list instead of an
    // exception, and any --app name is then refused. BtFire.json is known as BtFire.
    for (const auto& entry : fs::directory_iterator(resources / "Apps", ec))
        if (entry.path().extension() == ".json") known.push_back(entry.path().stem().string());
    // Folder order is unspecified; sorting keeps the list in the error message the same from run
    // to run.
    std::sort(known.begin(), known.end());
    for (const std::string& name : game_.apps) {
        if (std::find(known.begin(), known.end(), name) != known.end()) continue;
        std::string list;
        for (const std::string& k : known) list += (list.empty() ? "" : ", ") + k;
        engine::Log::Error("usage error: --app: no app named '{}'; the apps are: {}", name, list);
        return false;
    }
    return true;
}

// Each new map wears the phone's apps down, so the chosen apps come back with every map.
void GameApp::AddOptionApps() {
    if (game_.apps.empty()) return;
    Game* game = scene().FindComponent<Game>();
    Player* player = scene().FindComponent<Player>();
    Map* map = game ? game->map() : nullptr;
    // AfterFrame calls this every frame, so the map's handle is what limits the work to once per
    // map. While the map or the player is absent nothing is remembered, and the next frame tries
    // again.
    if (!map || !player || map->handle() == optionAppsMap_) return;
    // Remembered before the loop, so a template that fails to load is skipped for this map and not
    // loaded again each frame. A name given twice is added twice.
    optionAppsMap_ = map->handle();
    AppTray& tray = AppTray::Of(GameContext::Of(scene()));
    for (const std::string& name : game_.apps)
        if (auto tmpl = engine::Resources::Load<engine::Template>("Apps/" + name)) tray.Add(*tmpl, "option");
}

void GameApp::AfterFrame() {
    audio_.StreamMusic();
    AddOptionApps();
    if (closeCalls_) closeCalls_->AfterFrame(scene());
    engine::KeyValueStore::Default().RetryIfDue();  // progress a refused write kept in memory
    // The small margin absorbs rounding in the summed time: with a period of 0.5, a frame at
    // 0.4999995 still takes the sample due at 0.5. The due time advances by the period, not from
    // the current time, so late frames do not shift the later samples. A frame takes one sample at
    // most.
    if (game_.traceSamples && engine::Time::time + 1e-6 >= nextSample_) {
        TraceSample();
        nextSample_ += *game_.traceSamples;
    }
    if (!options_.screenshot.empty() && !screenshotTaken_ && engine::Time::time + 1e-6 >= options_.screenshotAt.value_or(0)) {
        // Set before the attempt, so a failed screenshot is reported once and not tried again
        // every frame. Run then complains only about one whose time never came.
        screenshotTaken_ = true;
        engine::Renderer* renderer = engine::Renderer::Of(scene());
        if (renderer && renderer->hasGraphics() && renderer->Screenshot(options_.screenshot)) {
            engine::Log::Info("screenshot written to {}", options_.screenshot);
        } else {
            engine::Log::Error("no screenshot: this run has no graphics (a window or SDL_VIDEODRIVER=offscreen)");
            exitCode_ = 1;
        }
        // With no length asked for, the screenshot is the purpose of the run and ends it, even if
        // it failed. The ten seconds Boot gives a headless run are not in options_, so they do not
        // hold it open.
        if (!options_.seconds && !options_.frames) app_->RequestQuit();
    }
}

void GameApp::ReportStats() {
    engine::FrameSummary s = app_->frameTimes().Summary();
    std::printf("%s\n", s.ToString().c_str());
    std::fflush(stdout);
    GameTrace::Stats(s, windowed_);
}

int GameApp::Run() {
    // Without a successful Boot the result is never 0: it is the code Boot chose, or 1 if Boot was
    // not called at all.
    if (!booted_) return exitCode_ ? exitCode_ : 1;
    engine::EngineState::Scope scope(app_->state());
    int code = app_->Run();
    if (options_.stats) ReportStats();
    if (!options_.screenshot.empty() && !screenshotTaken_) {
        engine::Log::Error("no screenshot: the run ended at {:.2f} s, before --screenshot-at", engine::Time::time);
        exitCode_ = 1;
    }
    GameTrace::Quit();
    // Closed here, after the quit record, because a write error found on closing can still change
    // the exit code; in the destructor it would be too late.
    if (!options_.trace.empty() && !engine::Trace::Close()) {
        engine::Log::Error("the trace file '{}' could not be written completely", options_.trace);
        exitCode_ = 1;
    }
    // A failure noted during or after the loop wins over the loop's own code: a loop that returns
    // 0 after a missed screenshot still ends with 1.
    return exitCode_ ? exitCode_ : code;
}

}  // namespace Orvane
