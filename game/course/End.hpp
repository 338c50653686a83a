// End: the finish line. Crossing it during a run starts the player's finish run and a distance
// counter over an endless bonus track of recycled chunks; a beaten best score is celebrated and
// stored when the run ends.
#pragma once

#include <vector>

#include "engine/resources/Resources.hpp"
#include "engine/resources/Template.hpp"
#include "engine/routine/Routine.hpp"
#include "engine/scene/GameObject.hpp"
#include "game/core/OVBehaviour.hpp"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace Orvane {

class End : public OVBehaviour {
public:
    static constexpr float kChunkLength = 40;

    std::vector<engine::AssetRef<engine::Template>> chunkTemplates;
    engine::AssetRef<engine::Template> winEffect;
    engine::Ref<engine::GameObject> scoreLine;
    engine::Ref<engine::RectTransform> lines;
    engine::Ref<engine::GameObject> bestScoreLine;
    engine::Ref<engine::Text> scoreText;

    int score() const { return score_; }
    const std::vector<engine::Ref<engine::Transform>>& chunks() const { return chunks_; }
    bool counting() const { return IsRoutineRunning(counter_); }

    void Reflect(engine::Fields& f) override;
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    // A runner past the line by any way (flying over the trigger, beside it on a widened road or
    // a side road) has crossed it: a run always ends.
    void FixedUpdate() override;
    void StartEnd();

    // How far past the line a runner that missed its trigger counts as having crossed it.
    static constexpr float kCrossedPast = 3.5f;

private:
    engine::Transform* SpawnChunk(float localZ);
    engine::Routine CountMeters();
    void Fireworks(float lo, float hi);
    void SaveBest();

    std::vector<engine::Ref<engine::Transform>> chunks_;
    engine::RoutineHandle playerEndSequence;
    engine::RoutineHandle counter_;
    int score_ = 0;
    int previous = -1;
    bool shouldSave_ = false;
    bool celebrated_ = false;  // once per run
};

}  // namespace Orvane
