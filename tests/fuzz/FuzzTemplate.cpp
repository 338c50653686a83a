// Fuzz target: the template loader, over any bytes, with every engine and game component
// registered and the real resources beside it (so instances and resource references resolve).
// It must return a template or errors, never crash, hang or leak.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/resources/Template.hpp"
#include "tests/fuzz/GameReady.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::GameReady();
    std::vector<engine::TemplateError> errors;
    auto t = engine::Template::Parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json", "Fuzz",
                                     errors);
    if (!t && errors.empty()) __builtin_trap();  // a refusal always says why
    return 0;
}
