// Fuzz target: the input-script parser (--input FILE) over any bytes. It must give a script or a
// message naming the file, never crash or throw.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/app/InputScript.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto script = engine::InputScript::Parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json", error);
    if (!script && error.rfind("fuzz.json: ", 0) != 0) __builtin_trap();
    if (script)
        for (const auto& e : script->events())
            if (!(e.at >= 0) || e.finger < 0 || e.finger > 9) __builtin_trap();
    return 0;
}
