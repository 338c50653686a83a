// Runaway Handset: entry point. Parses the command line, opens the progress store, builds the
// main scene from its template and runs the frame loop.
#include <cstdlib>
#include <filesystem>

#include "engine/app/App.hpp"
#include "engine/app/Registration.hpp"
#include "engine/app/Trace.hpp"
#include "engine/log/Log.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/resources/Template.hpp"
#include "engine/store/KeyValueStore.hpp"
#include "game/core/GameRegistration.hpp"

namespace fs = std::filesystem;

namespace {

fs::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "runaway-handset";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "runaway-handset";
    return fs::current_path() / "runaway-handset-data";
}

fs::path DefaultResources(const char* argv0) {
    // Next to the binary's source tree when run from the build folder, else the working folder.
    for (fs::path p = fs::absolute(argv0).parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path())
        if (fs::is_directory(p / "resources" / "Scenes")) return p / "resources";
    return fs::current_path() / "resources";
}

}  // namespace

int main(int argc, char** argv) {
    engine::AppOptions options;
    if (auto code = engine::ParseCommandLine(argc, argv, options)) return *code;

    if (!options.trace.empty() && !engine::Trace::Open(options.trace)) {
        engine::Log::Error("cannot write the trace file '{}'", options.trace);
        return 1;
    }
    fs::path resources = options.resources.empty() ? DefaultResources(argv[0]) : fs::path(options.resources);
    engine::Resources::SetRoots({resources});
    fs::path dataDir = options.dataDir.empty() ? DefaultDataDir() : fs::path(options.dataDir);
    engine::KeyValueStore::OpenDefault(dataDir);

    engine::RegisterEngineComponents();
    Orvane::RegisterGameComponents();

    if (!options.headless) engine::Log::Info("no window yet in this build: running headless");
    options.headless = true;
    if (!options.frames && !options.seconds) {
        options.seconds = 10.0;  // a headless run needs an end
        engine::Log::Info("running 10 simulated seconds (use --seconds or --frames to choose)");
    }
    engine::App app(options);
    auto mainScene = engine::Resources::Load<engine::Template>("Scenes/Main");
    if (!mainScene) {
        engine::Log::Error("the main scene 'Scenes/Main' is missing or malformed under '{}'", resources.string());
        return 1;
    }
    app.scene().Instantiate(*mainScene->root());
    engine::Trace::Write({{"event", "start"}, {"seed", options.seed}});
    int code = app.Run();
    engine::Trace::Write({{"event", "quit"}});
    engine::KeyValueStore::Default().Save();
    engine::Trace::Close();
    return code;
}
