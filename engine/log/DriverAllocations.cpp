#include "engine/log/DriverAllocations.hpp"

#ifdef RH_HAS_LSAN
#include <sanitizer/lsan_interface.h>

// The sanitizer runtime of GCC up to 13 and LLVM up to 16 takes a thread-local block of a loaded
// module for one with a pre-2.25 glibc header whenever the block happens to start 16 bytes past a
// page boundary, and then reads a made-up address and length in front of it. llvmpipe's worker
// threads (2 or 4 of them, as on a two-core machine) allocate such blocks, and the leak check at
// exit then dies in its tracer ("Tracer caught signal 11") after every test passed. Not tracking
// those blocks only drops the driver's dynamic TLS from the leak checker's roots: our own
// thread-locals are static TLS and still scanned, and every leak is still reported. Options in
// ASAN_OPTIONS are read after these and win.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
#endif

namespace engine {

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
