// The desktop's window backend (PlatformSdl) is a plugin next to the game binary, loaded only when
// the game opens a window: a headless run never loads SDL and the fifty libraries behind it (ten
// milliseconds of every start). The plugin logs through the game, which hands it this table.
#pragma once

#include <cstddef>

namespace engine {

class Platform;

struct PlatformPluginHost {
    static constexpr int kVersion = 1;  // bumped whenever this table or the entry point changes
    void (*log)(int level, const char* text, size_t length);
};

// The plugin's file name, and its one entry point: a new, unopened PlatformSdl (null when the
// host's table is of another version). The caller owns it.
inline constexpr const char* kPlatformPluginFile = "rh_platform_sdl.so";
inline constexpr const char* kPlatformPluginEntry = "rh_platform_sdl_make";
using PlatformPluginEntry = Platform* (*)(const PlatformPluginHost* host, int version);

}  // namespace engine
