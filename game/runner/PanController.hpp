// PanController: owns the game's one drag gesture and hands its events to every Movable under the
// game's object (the player is the only one).
#pragma once

#include <vector>

#include "engine/event/Event.hpp"
#include "engine/scene/Ref.hpp"
#include "game/runner/Movable.hpp"

namespace Orvane {

class PanController : public OVBehaviour {
public:
    // Pixels per physical unit of the recogniser's threshold (0.1 of a unit, about a fingertip's wobble).
    static constexpr float kPixelsPerUnit = 120;

    void OnCreate() override;
    void Start() override;
    void OnDestroy() override;

    void Began(engine::PanGesture& pan);
    void Moved(engine::PanGesture& pan);
    void Ended(engine::PanGesture& pan);

private:
    void Subscribe();
    void Unsubscribe();
    std::vector<engine::Ref<Movable>> _movables;
    engine::ListenerId began_, moved_, ended_;
};

}  // namespace Orvane
