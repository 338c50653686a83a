// Runaway Handset: a phone runs the course by itself; drag to steer it, tap its apps to get past.
#include <csignal>

#include "engine/app/AppOptions.hpp"
#include "game/scene/GameApp.hpp"

int main(int argc, char** argv) {
#ifdef SIGXFSZ
    // A write past a limit on file sizes (a quota, `ulimit -f`) then fails as on a full disk, which
    // the store and the reports live with, instead of killing the game.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    engine::AppOptions options;
    Orvane::GameOptions game;
    if (auto code = engine::ParseCommandLine(argc, argv, options, [&](CLI::App& cli) { Orvane::AddGameOptions(cli, game); }))
        return *code;
#ifdef __EMSCRIPTEN__
    // A page runs the frames after main has unwound (destroying its locals): the game outlives it.
    Orvane::GameApp& app = *new Orvane::GameApp(options, game);
#else
    Orvane::GameApp app(options, game);
#endif
    if (!app.Boot(argv[0])) return app.Run();
    return app.Run();
}
