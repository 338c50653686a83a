/*
 * Carries one helper's call from the first ring to its end. Show ties the caller to the screen and
 * starts the timer; a button, the timer or Update then settles the call, and each of these ways
 * ends in Close. The answered_ flag is the latch between them: whichever comes first sets it, and
 * later answers return at once.
 */
#include "game/helpers/IncomingCall.hpp"

#include "engine/scene/Scene.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Strings.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Game.hpp"
#include "game/core/GameTrace.hpp"
#include "game/helpers/HelperBase.hpp"
#include "game/runner/Player.hpp"
#include "game/services/OVManager.hpp"
#include "game/services/SoundManager.hpp"

namespace Orvane {

// The call on screen is the one registered in the context.
IncomingCall* IncomingCall::Showing(GameContext& context) {
    auto* call = context.Get<IncomingCall>();
    return call && !call->answered_ && !call->destroying() ? call : nullptr;
}

std::string IncomingCall::CallerName(const std::string& helperName) {
    // "HThief" becomes "Thief" and is looked up as "caller.Thief"; with no such string the bare
    // name is shown. A lone "H" stays as it is.
    std::string name = helperName.size() > 1 && helperName[0] == 'H' ? helperName.substr(1) : helperName;
    if (const std::string* shown = engine::Strings::Find("caller." + name)) return *shown;
    return name;
}

void IncomingCall::Reflect(engine::Fields& f) {
    f("bAccept", bAccept);
    f("bDecline", bDecline);
    f("picture", picture);
    f("label", label);
    f("timeout", timeout);
}

void IncomingCall::OnCreate() {
    OVBehaviour::OnCreate();
    // Closes without Action or NegativeAction: a state change is no answer to the call.
    if (game()) game()->onStateChange().AddListener(this, [this](Game::States) { Close(); });
}

void IncomingCall::OnEnable() {
    // The pop must come before the answer, since PlayPop is silent once answered_ is set.
    if (bAccept) bAccept->onClick.AddListener(this, [this] {
        PlayPop();
        Accept();
    });
    if (bDecline) bDecline->onClick.AddListener(this, [this] {
        PlayPop();
        Decline();
    });
}

void IncomingCall::OnDisable() {
    if (bAccept) bAccept->onClick.RemoveListeners(this);
    if (bDecline) bDecline->onClick.RemoveListeners(this);
}

void IncomingCall::Show(HelperBase& caller) {
    helper = &caller;
    shown_ = true;
    isPositive = caller.isPositive;
    context().Set(this);
    if (picture && caller.sprite) picture->sprite = caller.sprite;
    if (label) label->text = CallerName(caller.helperName());
    GameTrace::Helper(caller.helperName(), "call");
    InvokeCallback(timeout, [this] { AnswerItself(); });
}

void IncomingCall::Accept() {
    if (answered_) return;
    // Set before the helper acts, so nothing its action sets off can answer the call a second
    // time.
    answered_ = true;
    if (helper) helper->Action();
    Close();
}

void IncomingCall::Decline() {
    if (answered_) return;
    answered_ = true;
    if (helper) helper->NegativeAction();
    Close();
}

void IncomingCall::AnswerItself() {
    if (isPositive) Decline();
    else Accept();
}

// A caller that went away by itself takes its call with it; a phone that goes dead (the runner
// hit, the finish run) drops the call and its caller.
void IncomingCall::Update() {
    // Until Show has run, helper is still null and would look like a caller that left.
    if (!shown_ || answered_) return;
    if (!helper) Close();
    else if (player() && !player()->canUseApps) Decline();
}

void IncomingCall::PlayPop() const {
    if (answered_ || !ovManager() || !ovManager()->soundManager()) return;
    ovManager()->soundManager()->PlayEffect("UIPop", 1.0f);
}

void IncomingCall::Close() {
    answered_ = true;
    // Clears the context only if it still holds this call, so a newer one stays registered.
    if (context().Get<IncomingCall>() == this) context().Set<IncomingCall>(nullptr);
    if (!gameObject()->destroying()) scene()->Destroy(gameObject());
}

}  // namespace Orvane
