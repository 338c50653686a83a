// The screens' content in the real main scene: every text shows whole in its rectangle and every
// picture loads, on the phone's two screens, the president's call and the bonus offer.
#include <gtest/gtest.h>

#include "engine/resources/Resources.hpp"
#include "engine/resources/Template.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/menus/MenuHome.hpp"
#include "game/menus/Menus.hpp"
#include "tests/game/BootedGame.hpp"

using namespace Orvane;

namespace {

class ScreenContentTest : public testing_support::BootedGame {
protected:
    void SetUp() override { Boot(); }
    // Gathers the four trees from three sources: the phone's two screens through the player's
    // references, the call instantiated from its template under the runner, and the offer found by
    // name under the home menu. The checks are EXPECTs because a gtest ASSERT cannot be used in a
    // function that returns a value.
    std::vector<engine::GameObject*> Roots() {
        auto call = engine::Resources::Load<engine::Template>("Screens/CallPresident");
        EXPECT_TRUE(call);
        std::vector<engine::GameObject*> roots = {player->screenSettings.get(), player->screenWhatsPhone.get(),
                                                  app->scene().Instantiate(*call->root(), player->character->transform())};
        engine::Transform* bonus = Menus::Of(*game)->menuHome->transform()->Find("BonusApp");
        EXPECT_TRUE(bonus);
        if (bonus) roots.push_back(bonus->gameObject());
        return roots;
    }
};

TEST_F(ScreenContentTest, EveryTextFitsAndEveryPictureLoads) {
    for (engine::GameObject* root : Roots()) {
        ASSERT_TRUE(root);
        root->SetActive(true);
        // Each screen gets a frame after it is switched on, so rectangles and text heights are
        // read from a finished layout.
        Frames(1);  // laid out
        auto texts = root->GetComponentsInChildren<engine::Text>(true);
        // Without this check a screen with no texts would pass the loop below unexamined.
        EXPECT_FALSE(texts.empty()) << root->name;
        for (engine::Text* t : texts) {
            const float height = static_cast<engine::RectTransform*>(t->transform())->rect().height;
            // Half a unit of slack absorbs rounding: in a rectangle 40 high, text of 40.5 passes
            // and 41 fails.
            EXPECT_LE(t->preferredHeight(), height + 0.5f) << root->name << ": \"" << t->text << "\"";
        }
        for (engine::Image* image : root->GetComponentsInChildren<engine::Image>(true))
            EXPECT_TRUE(image->sprite) << root->name << "/" << image->gameObject()->name;
    }
}

}  // namespace
