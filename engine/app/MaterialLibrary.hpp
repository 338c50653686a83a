// Loads named materials from a JSON list (resources/Data/Materials.json):
//   [{"name": "Road", "color": "#FFEFD0", "emission": "#221100", "transparent": false, "unlit": false}]
// Entries replace built-in materials of the same name. Bad entries are reported and skipped.
#pragma once

#include <string>

namespace engine {
// Returns how many materials were registered.
int LoadMaterialLibrary(const std::string& resourcePath);
}
