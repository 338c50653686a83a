// Runaway Handset: a phone runs the course by itself; drag to steer it, tap its apps to get past.
#include <csignal>
#include <cstdlib>  // defines __GLIBC__ where it applies
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/app/AppOptions.hpp"
#include "game/scene/GameApp.hpp"

namespace {

// Blocks of 128 KB and more get mappings of their own, given back to the system when freed. By
// default glibc raises that bar each time such a block is freed, so the large blocks a software
// renderer takes and frees as it goes (and decoded pictures) end up in the heap, where the holes
// they leave stay dirty for the rest of the session. A frame's own allocations are far smaller.
void KeepLargeBlocksOutOfTheHeap() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

}  // namespace

int main(int argc, char** argv) {
#ifdef SIGXFSZ
    // A write past a limit on file sizes (a quota, `ulimit -f`) then fails as on a full disk, which
    // the store and the reports live with, instead of killing the game.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    KeepLargeBlocksOutOfTheHeap();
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
    app.Boot(argv[0]);  // a failed boot leaves Run to give its exit code
    return app.Run();
}
