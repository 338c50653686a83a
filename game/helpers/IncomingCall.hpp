// IncomingCall: the phone's screen while a helper is calling: the caller's picture and name, and
// two buttons. Accepting lets the helper act; declining sends it away. A call left ringing for
// `timeout` seconds answers itself the way that hurts: a friend hangs up, the thief comes in. While
// the call is up it covers the apps, so they cannot be tapped (steering goes on).
#pragma once

#include <string>

#include "engine/scene/GameObject.hpp"
#include "game/core/OVBehaviour.hpp"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace Orvane {

class HelperBase;

class IncomingCall : public OVBehaviour {
public:
    engine::Ref<engine::Button> bAccept, bDecline;
    engine::Ref<engine::Image> picture;
    engine::Ref<engine::Text> label;
    static constexpr float kTimeout = 3;
    float timeout = kTimeout;

    engine::Ref<HelperBase> helper;  // the caller
    bool isPositive = true;          // whether the caller helps

    // The call on that game's screen now, or null.
    static IncomingCall* Showing(GameContext& context);
    // The caller's name on the screen: the helper's name without its "H" ("HThief" -> "Thief").
    static std::string CallerName(const std::string& helperName);

    // Puts `caller` on the screen and starts the ring's countdown.
    void Show(HelperBase& caller);
    void Accept();
    void Decline();
    // What happens when nobody answers: the friend is dismissed, the thief acts.
    void AnswerItself();

    void Reflect(engine::Fields& f) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Close();
    void PlayPop() const;
    bool shown_ = false;
    bool answered_ = false;
};

}  // namespace Orvane
