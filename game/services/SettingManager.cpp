/*
 * Runs the settings screen: each button press changes a stored setting, then the labels are
 * redrawn from the store. The toggles write through OVManager's settings and call RefreshLabels,
 * so a button shows what was saved and not a copy of its own. Language takes another path:
 * ChooseLanguage stores the code, switches the string tables and retranslates the scene, while the
 * language-change event redraws the labels composed here.
 */
#include "game/services/SettingManager.hpp"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <fmt/format.h>

#include "engine/scene/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Strings.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/GameTrace.hpp"
#include "game/services/OVManager.hpp"
#include "game/services/SoundManager.hpp"

namespace Orvane {

namespace {

// A switch's name as the string tables spell it: "ReduceMotion" -> "reduce_motion".
std::string TableName(std::string_view name) {
    // "ReduceMotion": R meets an empty result and gets no underscore, M does, giving
    // "reduce_motion". The casts matter because isupper and tolower are undefined for negative
    // char values.
    std::string out;
    for (char c : name) {
        if (std::isupper(static_cast<unsigned char>(c)) && !out.empty()) out += '_';
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

}  // namespace

void SettingManager::Reflect(engine::Fields& f) {
    f("screen", screen);
    f("bSound", bSound);
    f("bMusic", bMusic);
    f("bVibration", bVibration);
    f("bReduceMotion", bReduceMotion);
    f("bClose", bClose);
    f("bLanguage", bLanguage);
    f("onColor", onColor);
    f("offColor", offColor);
}

// Every press answers with the menus' pop, played before the switch (so turning the sound off
// still clicks).
void SettingManager::Start() {
    // Wires one button to a member function; a button that isn't assigned is skipped, so a layout
    // may leave some out.
    auto on = [this](engine::Ref<engine::Button>& b, void (SettingManager::*act)()) {
        if (b)
            b->AddListener(this, [this, act] {
                if (OVManager* ov = ovManager(); ov && ov->soundManager()) ov->soundManager()->PlayEffect("UIPop", 1.0f, "", 0.03f);
                (this->*act)();
            });
    };
    on(bSound, &SettingManager::ToggleSound);
    on(bMusic, &SettingManager::ToggleMusic);
    on(bVibration, &SettingManager::ToggleVibration);
    on(bReduceMotion, &SettingManager::ToggleReduceMotion);
    on(bClose, &SettingManager::Hide);
    on(bLanguage, &SettingManager::NextLanguage);
    // These labels are put together from the current state, so a new language means building them
    // again.
    engine::Strings::onLanguageChange().AddListener(this, [this] { RefreshLabels(); });
    RefreshLabels();
}

void SettingManager::ShowSwitch(engine::Button* b, const char* name, bool on) const {
    if (!b) return;
    // The key joins name and state: "ReduceMotion" switched on reads "settings.reduce_motion.on".
    // A switch therefore needs both an on and an off entry in the tables.
    if (auto* t = b->gameObject()->GetComponentInChildren<engine::Text>(true))
        t->text = engine::Strings::Get(fmt::format("settings.{}.{}", TableName(name), on ? "on" : "off"));
    if (auto* image = b->gameObject()->GetComponent<engine::Image>()) image->color = on ? onColor : offColor;
    GameTrace::Setting(name, on);
}

void SettingManager::RefreshLabels() {
    OVManager* ov = ovManager();
    if (!ov) return;
    ShowSwitch(bSound.get(), "Sound", ov->settings().soundOn());
    ShowSwitch(bMusic.get(), "Music", ov->settings().musicOn());
    ShowSwitch(bVibration.get(), "Vibration", ov->settings().vibrationOn());
    ShowSwitch(bReduceMotion.get(), "ReduceMotion", ov->settings().reduceMotionOn());
    ShowLanguage();
}

void SettingManager::ShowLanguage() const {
    if (!bLanguage) return;
    auto* t = bLanguage->gameObject()->GetComponentInChildren<engine::Text>(true);
    if (!t) return;
    // If no listed language matches the current one, the label keeps its old text.
    for (const engine::Language& l : engine::Strings::Languages())
        if (engine::Strings::language() == l.code) t->text = engine::Strings::Fill("settings.language", {{"language", l.name}});
}

void SettingManager::NextLanguage() {
    const auto& all = engine::Strings::Languages();
    auto it = std::find_if(all.begin(), all.end(), [](const engine::Language& l) { return engine::Strings::language() == l.code; });
    // Wraps round: with three languages, index 2 goes to (2 + 1) % 3 = 0. A current language
    // outside the list also leads to the first.
    size_t next = it == all.end() ? 0 : (static_cast<size_t>(it - all.begin()) + 1) % all.size();
    ChooseLanguage(all[next].code);
}

void SettingManager::ChooseLanguage(const std::string& code) {
    // Refused before anything is written, so an unknown code can't end up in the store.
    if (!engine::Strings::IsKnown(code)) return;
    if (OVManager* ov = ovManager()) ov->settings().setLanguage(code);
    engine::Strings::SetLanguage(code);
    engine::Text::TranslateAll(*scene());
    GameTrace::Language(code);
}

void SettingManager::Show() {
    // Showing an open screen, like hiding a closed one, does nothing, which keeps the trace to
    // real changes.
    if (!screen || screen->activeSelf()) return;
    screen->SetActive(true);
    GameTrace::Overlay("settings", true);
}
void SettingManager::Hide() {
    if (!screen || !screen->activeSelf()) return;
    screen->SetActive(false);
    GameTrace::Overlay("settings", false);
}
bool SettingManager::visible() const { return screen && screen->activeSelf(); }

void SettingManager::ToggleSound() {
    if (OVManager* ov = ovManager()) ov->settings().setSoundOn(!ov->settings().soundOn());
    RefreshLabels();
}
void SettingManager::ToggleMusic() {
    if (OVManager* ov = ovManager()) {
        ov->settings().setMusicOn(!ov->settings().musicOn());
        // Must follow the setter: RefreshMusic reads the stored switch to decide between playing
        // and pausing.
        if (ov->soundManager()) ov->soundManager()->RefreshMusic();
    }
    RefreshLabels();
}
void SettingManager::ToggleVibration() {
    if (OVManager* ov = ovManager()) ov->settings().setVibrationOn(!ov->settings().vibrationOn());
    RefreshLabels();
}

void SettingManager::ToggleReduceMotion() {
    // Before the first press the value read is the system's default, so that press stores its
    // opposite, and the stored choice rules from then on.
    if (OVManager* ov = ovManager()) ov->settings().setReduceMotionOn(!ov->settings().reduceMotionOn());
    RefreshLabels();
}

}  // namespace Orvane
