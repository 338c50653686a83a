// The plugin's side of PlatformPlugin.hpp: its entry point, and the two runtime services
// PlatformSdl uses (the log, the leak checker's driver guard) routed to the game. Built into the
// plugin only.
#include "engine/platform/PlatformPlugin.hpp"

#include "engine/log/DriverAllocations.hpp"
#include "engine/log/Log.hpp"
#include "engine/platform/PlatformSdl.hpp"

#ifdef RH_HAS_LSAN
#include <sanitizer/lsan_interface.h>
#endif

namespace {
const engine::PlatformPluginHost* host = nullptr;
}

namespace engine {

void Log::Write(LogLevel level, std::string_view text) {
    if (host && host->log) host->log(static_cast<int>(level), text.data(), text.size());
}

DriverAllocations::DriverAllocations() {
#ifdef RH_HAS_LSAN
    __lsan_disable();
#endif
}

DriverAllocations::~DriverAllocations() {
#ifdef RH_HAS_LSAN
    __lsan_enable();
#endif
}

}  // namespace engine

extern "C" __attribute__((visibility("default"))) engine::Platform* rh_platform_sdl_make(
    const engine::PlatformPluginHost* table, int version) {
    if (version != engine::PlatformPluginHost::kVersion || !table) return nullptr;
    host = table;
    return new engine::PlatformSdl();
}
