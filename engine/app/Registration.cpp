#include "engine/app/Registration.hpp"

#include "engine/resources/Template.hpp"

namespace engine {

void RegisterEngineComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    Template::RegisterLoader();
}

}  // namespace engine
