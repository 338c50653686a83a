// Standalone_CallPresident: the comic call above the phone that the president app opens. It plays
// a fixed two-second timeline: a bubble asks for the red button, the president pops up and
// answers, and half a second in a nuke is sent onto the nearest obstacle ahead of the runner.
// It follows the phone's top and goes at 2 s, or at once when the game leaves Playing.
#pragma once

#include "engine/resources/Resources.hpp"
#include "engine/resources/Template.hpp"
#include "engine/scene/GameObject.hpp"
#include "game/core/Game.hpp"
#include "game/core/OVBehaviour.hpp"

namespace Orvane {

class Standalone_CallPresident : public OVBehaviour {
public:
    engine::Ref<engine::GameObject> _presidentIcon;
    engine::Ref<engine::GameObject> _presidentAnswerBubble;
    engine::Ref<engine::GameObject> _presidentAnswerText;
    engine::Ref<engine::GameObject> _BubbleAskRedButton;
    engine::AssetRef<engine::Template> _templateNuke;
    float boingSpeed = 0.08f;  // one step of the pop animations, seconds

    static constexpr float kLifetime = 2;       // seconds from creation
    static constexpr float kNukeLifetime = 7;   // seconds from the nuke's spawn
    static constexpr float kGroundProbe = 10;   // the ray for the ground starts this high over the target
    static constexpr float kGroundReach = 100;

    void Reflect(engine::Fields& f) override;
    void OnCreate() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void HideAllImages();
    void ShowAnswer();
    void ShowAnswerText();
    void ShrinkAsking();
    void SpawnNuke();
    engine::GameObject* GetNearestObstacle() const;
    void OnStateChange(Game::States newState);
    // Shows `picture` at base x `from`, then scales it through base x each of `steps`, one after
    // the other, each over `stepTime`.
    void Pop(engine::GameObject* picture, float base, float from, std::initializer_list<float> steps, float stepTime);

    float _baseScalePresident = 1, _baseScaleRedButtonBubble = 1, _baseScaleAnswerBubble = 1,
          _baseScaleAnswerBubbleText = 1;
};

}  // namespace Orvane
