// Mesa and the display libraries keep a few allocations for the life of the process and lose
// track of them when their modules unload; they are not ours, so the leak checker skips what is
// allocated while one of these guards lives.
//
// Every program that talks to the driver links DriverAllocations.cpp, which also keeps the leak
// checker from misreading the driver's thread-local blocks (see there).
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define RH_HAS_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RH_HAS_LSAN 1
#endif
#endif

namespace engine {

struct DriverAllocations {
    DriverAllocations();
    ~DriverAllocations();
    DriverAllocations(const DriverAllocations&) = delete;
    DriverAllocations& operator=(const DriverAllocations&) = delete;
};

}  // namespace engine
