/*
 * Ties the names that templates carry to the C++ component classes, one registry call per type,
 * and leaves the phone's apps to a second list behind RegisterAppComponents. No component is built
 * in this body: a call only gives the registry a class and the name to find it by. Each name here
 * is spelled exactly like its class, but it is the string that templates refer to. A new component
 * therefore needs its header above and a line below.
 */
#include "game/scene/GameRegistration.hpp"

#include "engine/scene/ComponentRegistry.hpp"
#include "game/apps/AppCaption.hpp"
#include "game/apps/AppKeys.hpp"
#include "game/runner/FaceCamera.hpp"
#include "game/apps/AppRegistry.hpp"
#include "game/apps/Battery.hpp"
#include "game/runner/BatteryScreen.hpp"
#include "game/apps/BonusApp.hpp"
#include "game/apps/BtApp.hpp"
#include "game/apps/CharaDiscord.hpp"
#include "game/apps/FireBall.hpp"
#include "game/core/DataManager.hpp"
#include "game/course/ClosingDoor.hpp"
#include "game/course/End.hpp"
#include "game/course/FadeNearCamera.hpp"
#include "game/core/Game.hpp"
#include "game/core/Map.hpp"
#include "game/core/MapManager.hpp"
#include "game/core/ResourcesManager.hpp"
#include "game/menus/BackKey.hpp"
#include "game/course/AutoDestroy.hpp"
#include "game/helpers/CallMarker.hpp"
#include "game/course/Gate.hpp"
#include "game/course/Obstacles.hpp"
#include "game/course/Shortcut.hpp"
#include "game/course/SideRoad.hpp"
#include "game/course/Slot.hpp"
#include "game/course/WallBreakable.hpp"
#include "game/course/Water.hpp"
#include "game/helpers/HHunter.hpp"
#include "game/helpers/HPirate.hpp"
#include "game/helpers/HRunner.hpp"
#include "game/helpers/HThief.hpp"
#include "game/helpers/HelperBase.hpp"
#include "game/helpers/IncomingCall.hpp"
#include "game/menus/MenuGame.hpp"
#include "game/menus/MenuHome.hpp"
#include "game/menus/MenuLose.hpp"
#include "game/menus/MenuPause.hpp"
#include "game/menus/MenuSkins.hpp"
#include "game/menus/MenuWin.hpp"
#include "game/menus/Menus.hpp"
#include "game/menus/NodeTree.hpp"
#include "game/progress/UnlockManager.hpp"
#include "game/core/SkinManager.hpp"
#include "game/runner/Cam.hpp"
#include "game/runner/CameraFollow.hpp"
#include "game/runner/Character.hpp"
#include "game/runner/PanController.hpp"
#include "game/runner/Player.hpp"
#include "game/screens/Nuke.hpp"
#include "game/screens/ScreenSettings.hpp"
#include "game/screens/Standalone_CallPresident.hpp"
#include "game/screens/WhatsPhone.hpp"
#include "game/services/AdsManager.hpp"
#include "game/services/FlashEffect.hpp"
#include "game/services/NoInternetManager.hpp"
#include "game/services/OVManager.hpp"
#include "game/services/SettingManager.hpp"
#include "game/services/SoundManager.hpp"
#include "game/services/VibrationManager.hpp"

namespace Orvane {

// Has to run before a template naming one of these types is built, since the registry is where the
// name is matched to a class. A class can be renamed while its string stays as it was; changing
// the string means changing the templates that use it as well.
void RegisterGameComponents() {
    using engine::ComponentRegistry;
    // Core
    ComponentRegistry::Register<AppCaption>("AppCaption");
    // The group headings are for reading only and do not follow the folders: FaceCamera comes from
    // game/runner but stands under Core, CallMarker from game/helpers under Course, and
    // FadeNearCamera from game/course under Helpers. Search for the quoted name, not the group.
    ComponentRegistry::Register<FaceCamera>("FaceCamera");
    ComponentRegistry::Register<DataManager>("DataManager");
    ComponentRegistry::Register<Game>("Game");
    ComponentRegistry::Register<Map>("Map");
    ComponentRegistry::Register<MapManager>("MapManager");
    ComponentRegistry::Register<ResourcesManager>("ResourcesManager");
    // Runner
    ComponentRegistry::Register<Character>("Character");
    ComponentRegistry::Register<Player>("Player");
    ComponentRegistry::Register<PanController>("PanController");
    ComponentRegistry::Register<Cam>("Cam");
    ComponentRegistry::Register<CameraFollow>("CameraFollow");
    // Course
    ComponentRegistry::Register<End>("End");
    // Nuke looks for this type from the collider it hit up through the parents, so the component
    // may sit above the collider in the object's tree.
    ComponentRegistry::Register<Obstacles>("Obstacles");
    ComponentRegistry::Register<WallBreakable>("WallBreakable");
    ComponentRegistry::Register<Gate>("Gate");
    ComponentRegistry::Register<SideRoad>("SideRoad");
    ComponentRegistry::Register<Slot>("Slot");
    ComponentRegistry::Register<Water>("Water");
    ComponentRegistry::Register<Shortcut>("Shortcut");
    ComponentRegistry::Register<ClosingDoor>("ClosingDoor");
    ComponentRegistry::Register<AutoDestroy>("AutoDestroy");
    ComponentRegistry::Register<CallMarker>("CallMarker");
    // Helpers
    ComponentRegistry::Register<HelperBase>("HelperBase");
    ComponentRegistry::Register<HRunner>("HRunner");
    ComponentRegistry::Register<HThief>("HThief");
    ComponentRegistry::Register<HHunter>("HHunter");
    ComponentRegistry::Register<HPirate>("HPirate");
    ComponentRegistry::Register<IncomingCall>("IncomingCall");
    ComponentRegistry::Register<FadeNearCamera>("FadeNearCamera");
    // Apps
    ComponentRegistry::Register<BtApp>("BtApp");
    // Part of the list lives behind this call, so a name absent from this body may still be
    // registered. Look in both places before adding an app type, so that one name is not
    // registered twice.
    RegisterAppComponents();  // every app of the phone, from its row
    // What the apps throw and send, the phone's battery and keys, the bonus offer
    ComponentRegistry::Register<FireBall>("FireBall");
    ComponentRegistry::Register<CharaDiscord>("CharaDiscord");
    ComponentRegistry::Register<Battery>("Battery");
    ComponentRegistry::Register<BatteryScreen>("BatteryScreen");
    ComponentRegistry::Register<AppKeys>("AppKeys");
    ComponentRegistry::Register<BonusApp>("BonusApp");
    // Screens
    ComponentRegistry::Register<Standalone_CallPresident>("Standalone_CallPresident");
    ComponentRegistry::Register<Nuke>("Nuke");
    ComponentRegistry::Register<ScreenSettings>("ScreenSettings");
    ComponentRegistry::Register<WhatsPhone>("WhatsPhone");
    // Menus
    ComponentRegistry::Register<MenuHome>("MenuHome");
    ComponentRegistry::Register<MenuGame>("MenuGame");
    ComponentRegistry::Register<MenuLose>("MenuLose");
    ComponentRegistry::Register<MenuPause>("MenuPause");
    ComponentRegistry::Register<MenuWin>("MenuWin");
    ComponentRegistry::Register<Menus>("Menus");
    ComponentRegistry::Register<MenuSkins>("MenuSkins");
    ComponentRegistry::Register<SkinManager>("SkinManager");
    ComponentRegistry::Register<BackKey>("BackKey");
    ComponentRegistry::Register<NodeTree>("NodeTree");
    ComponentRegistry::Register<UnlockManager>("UnlockManager");
    // Services
    ComponentRegistry::Register<OVManager>("OVManager");
    // Nuke and AdsManager reach it through OVManager and test both for null: without either one
    // they skip the sound and carry on.
    ComponentRegistry::Register<SoundManager>("SoundManager");
    ComponentRegistry::Register<VibrationManager>("VibrationManager");
    // Its InterstitialPacing is a plain member with its own Reflect, not a component, so it needs
    // no name here.
    ComponentRegistry::Register<AdsManager>("AdsManager");
    ComponentRegistry::Register<SettingManager>("SettingManager");
    ComponentRegistry::Register<NoInternetManager>("NoInternetManager");
    // FlashEffect depends on standing after the particle system in its object; that order belongs
    // to the object and does not come from the order of these calls.
    ComponentRegistry::Register<FlashEffect>("FlashEffect");
}

}  // namespace Orvane
