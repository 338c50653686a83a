/*
 * Shows or hides a menu by switching its whole object on or off.
 */
#include "game/core/AMenu.hpp"

#include "engine/scene/GameObject.hpp"

namespace Orvane {

void AMenu::Display() { gameObject()->SetActive(true); }
void AMenu::Hide() { gameObject()->SetActive(false); }

}  // namespace Orvane
