// Gate: hands the runner an app when it passes through. A gate and the gates connected to it are
// alternatives: taking one disarms the others, so together they hand out exactly one app.
#pragma once

#include <vector>

#include "engine/resources/Resources.hpp"
#include "engine/resources/Template.hpp"
#include "engine/scene/GameObject.hpp"
#include "game/core/OVBehaviour.hpp"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace Orvane {

class Gate : public OVBehaviour {
public:
    engine::AssetRef<engine::Template> app;  // the app button template handed out ("res:Apps/BtJump")
    engine::Ref<engine::GameObject> door;    // hidden once the gate is taken
    std::vector<engine::Ref<Gate>> connectedGates;
    // The sign over the door: it shows the picture of the app's button and the app's name.
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> label;

    // Still hands out its app (neither it nor a connected gate was taken).
    bool armed() const { return armed_ && !destroying(); }
    // The app's name on the sign: the template's object name without the "Bt" prefix.
    static std::string AppLabel(const std::string& appObjectName);
    // The app's picture on the sign (the unlock road and the bonus offer show the same): the image
    // of the one button an app template has. Null for a template without one.
    static engine::Image* AppPicture(const engine::Template& app);

    void Reflect(engine::Fields& f) override;
    void Start() override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void Take();
    void Disarm();
    void ShowApp();
    bool armed_ = true;
};

}  // namespace Orvane
