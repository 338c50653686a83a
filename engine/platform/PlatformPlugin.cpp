// The plugin's side of PlatformPlugin.hpp: its entry point, and the log PlatformSdl writes to,
// routed to the game's. Built into the plugin only (with the leak checker's driver guard).
#include "engine/platform/PlatformPlugin.hpp"

#include "engine/log/Log.hpp"
#include "engine/platform/PlatformSdl.hpp"

namespace {
const engine::PlatformPluginHost* host = nullptr;
}

namespace engine {

void Log::Write(LogLevel level, std::string_view text) {
    if (host && host->log) host->log(static_cast<int>(level), text.data(), text.size());
}

}  // namespace engine

extern "C" __attribute__((visibility("default"))) engine::Platform* rh_platform_sdl_make(
    const engine::PlatformPluginHost* table, int version) {
    if (version != engine::PlatformPluginHost::kVersion || !table) return nullptr;
    host = table;
    return new engine::PlatformSdl();
}
