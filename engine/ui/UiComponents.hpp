// Gives the UI's component types their template names ("Canvas", "Image", ...).
#pragma once

namespace engine {

void RegisterUiComponents();

}  // namespace engine
