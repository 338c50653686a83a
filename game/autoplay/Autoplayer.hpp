// Autoplayer: the bot at the controls (--autoplay). Every frame, before the input phase, it reads
// the scene as a player sees it and queues a player's input: taps on the menus' buttons (play,
// retry, go on after a win), the steering finger held on the screen and dragged, taps on the
// phone's apps and on the call buttons. It never moves the runner or touches an obstacle itself.
// Which player it is comes from its Profile: the smart one, the one who does nothing, one with a
// person's limits, one who taps every app, one who holds a lane.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vec.hpp"
#include "engine/scene/Handle.hpp"
#include "game/autoplay/Bot.hpp"
#include "game/autoplay/HumanHand.hpp"
#include "game/autoplay/Profile.hpp"
#include "game/autoplay/SceneView.hpp"

namespace engine {
class Scene;
class GameObject;
}  // namespace engine
namespace Orvane {
class Game;
}

namespace Orvane::Autoplay {

class Autoplayer {
public:
    static constexpr int kSteerFinger = 1;
    Autoplayer(engine::Scene& scene, Mode mode) : Autoplayer(scene, ProfileOf(mode)) {}
    Autoplayer(engine::Scene& scene, Profile profile);
    // Reads the scene and queues this frame's input.
    void BeforeFrame();
    // Where the human's dice start for a seed. Each seed's stream is its own: a stream that began
    // a few draws into another seed's would make players of neighbouring seeds fail at the same
    // moments, and a fail rate over seeds would count one player several times.
    static uint64_t DiceStart(uint64_t seed);
    // Where they start for one run: a seed's player meets a stretch that two levels share, or one
    // it lost on and tries again, with other throws (a fail rate over seeds would otherwise count
    // the same throws on every level that opens alike).
    static uint64_t RunDiceStart(uint64_t seed, int level, int attempt);

private:
    void Menus(int state);
    void NewRunDice(const Game& game);
    void Play(const View& v);
    void PlayHuman(const View& now);
    void PlaySpam(const View& v);
    void PlayLane(const View& v);
    void TapPlanned(const View& now);
    void AnswerCall(const View& now);
    bool TapApp(const View& v, const std::string& name);
    bool Press(const View& v, Decision::Press press);
    // Plans a tap the human has decided on, unless it is one it has committed to already: a tap
    // for the same need (a hop or a flight, or the same app) that has not landed yet, or landed
    // too short a while ago for the human to have seen what it did. `aimLater`: seconds from the
    // moment it decided for to the moment it aims at.
    void PlanTap(const View& now, const std::string& app, Decision::Press press, float aimLater);
    void SteerHuman(const View& now, std::optional<float> wanted);
    void Steer(float roadX, const View& v);
    void LiftFinger();
    bool TapPath(const char* pathEnd, bool mustBeInteractable);
    bool Tap(engine::GameObject* widget);
    std::optional<engine::Vec2> FreeSpot() const;

    engine::Scene& scene_;
    Profile profile_;
    SceneReader reader_;
    Bot bot_;
    Bot steerBot_;  // the human's steering, planned on the course as it is now (bot_ plans its taps a little ahead)
    engine::Handle game_, cam_, pause_;
    int state_ = -1;
    double stateSince_ = 0, lastMenuTap_ = -10;
    bool winNextTapped_ = false;
    enum class Finger { Up, Down, Panning } finger_ = Finger::Up;
    engine::Vec2 fingerAt_;

    // The human's view of the last moments (oldest first), the taps it has decided on and when
    // they land, and when it answers the call now ringing.
    struct PlannedTap {
        double at;
        std::string app;  // empty: a press on the settings screen
        Decision::Press press = Decision::Press::None;
    };
    std::deque<View> seen_;
    std::vector<PlannedTap> planned_;
    // Per need (an app's name, or "air" for every hop and flight): until when the human waits for
    // its last tap's outcome before it taps for that need again.
    std::vector<std::pair<std::string, double>> committed_;
    SteeringFinger hand_{profile_};
    bool handDown_ = false;
    double handAt_ = 0;
    double ringingSince_ = -1, answerAt_ = -1;
    int answer_ = 0;
    bool widened_ = false;  // the lanes player's one tap on the road-widening app
    Dice dice_;
    int diceLevel_ = -1, attempt_ = 0;  // the level of the last run and how often it was started
};

}  // namespace Orvane::Autoplay
