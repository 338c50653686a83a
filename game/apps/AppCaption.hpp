// AppCaption: the one line over the phone's apps that says what an app does when the player first
// meets it ("Tap to jump!"). Apps being introduced queue their captions here; the newest shows,
// and when its app is first used the next one waiting shows again, so two captions never print
// over each other.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.hpp"
#include "engine/scene/Handle.hpp"

namespace engine {
class Text;
}

namespace Orvane {

class BtApp;

class AppCaption : public engine::Component {
public:
    engine::Ref<engine::Text> label;

    void Reflect(engine::Fields& f) override;
    void OnCreate() override;
    // `app` is being introduced with `caption` (a string table key); it shows until the app's first use (Done).
    void Show(const BtApp& app, const std::string& caption);
    void Done(const BtApp& app);
    // The caption on show, or empty.
    const std::string& shown() const { return shown_; }
    // The caption board over the apps of the row `app` sits in, or null.
    static AppCaption* Of(const BtApp& app);

private:
    void Refresh();
    struct Waiting {
        engine::Handle app;
        std::string caption;
    };
    std::vector<Waiting> waiting_;  // oldest first
    std::string shown_;
};

}  // namespace Orvane
