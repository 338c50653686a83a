/*
 * Checks that widget types can be created by name, that their enum fields are reflected under
 * readable names, and that a copied widget tree keeps its data. The first test works through
 * ComponentRegistry and the second through a recording Fields visitor. The third builds a small
 * hierarchy in a UiScene, copies it with Instantiate and compares the copy with the source.
 * RegisterUiComponents runs before the registry is queried and before the tree is built.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/LayoutGroup.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiComponents.hpp"
#include "engine/ui/UiSprites.hpp"
#include "tests/engine/ui/UiTestKit.hpp"

using namespace engine;
using uitest::UiScene;

namespace {

TEST(UiComponents, EveryWidgetTypeIsKnownByName) {
    RegisterUiComponents();
    EXPECT_TRUE(ComponentRegistry::IsTransformType("RectTransform"));
    for (const char* name : {"Canvas", "Image", "Text", "Button", "ScrollRect", "RectMask2D", "LayoutElement",
                             "VerticalLayoutGroup", "HorizontalLayoutGroup", "GridLayoutGroup", "ContentSizeFitter"}) {
        auto c = ComponentRegistry::Create(name);
        // Fatal, because the next line dereferences c.
        ASSERT_NE(c, nullptr) << name;
        EXPECT_EQ(c->typeName(), name);
    }
    EXPECT_NE(dynamic_cast<VerticalLayoutGroup*>(ComponentRegistry::Create("VerticalLayoutGroup").get()), nullptr);
}

// Records enum fields by name, as a template writer would see them.
class EnumNames final : public Fields {
public:
    std::map<std::string, std::string> names;
    void Visit(const char*, bool&) override {}
    void Visit(const char*, int&) override {}
    void Visit(const char*, float&) override {}
    void Visit(const char*, std::string&) override {}
    void Visit(const char*, Vec2&) override {}
    void Visit(const char*, Vec3&) override {}
    void Visit(const char*, Vec4&) override {}
    void Visit(const char*, Quat&) override {}
    void Visit(const char*, Color&) override {}
    // Finds the name by a linear scan over info.values. A value without an entry leaves the field
    // out of the map, so a later names[...] lookup gives an empty string and the comparison fails.
    void VisitEnum(const char* n, int& v, const EnumInfo& info) override {
        for (auto& [name, value] : info.values)
            if (value == v) names[n] = name;
    }
    void VisitRef(const char*, RefBase&, const RefType&) override {}
    void VisitAsset(const char*, AssetRefBase&) override {}
    void VisitList(const char*, ListAccess&) override {}
    // Recursing with the same visitor records enums inside nested structs under their bare field
    // name, with no struct prefix.
    void VisitStruct(const char*, StructAccess& s) override { s.Visit(*this); }
};

TEST(UiComponents, EnumerationsAreDescribedByName) {
    Image image;
    image.type = Image::Type::Filled;
    EnumNames imageNames;
    image.Reflect(imageNames);
    // The key is the reflected name "imageType", not the member name `type`.
    EXPECT_EQ(imageNames.names["imageType"], "Filled");
    // fillMethod was not assigned above, so this also pins its default value.
    EXPECT_EQ(imageNames.names["fillMethod"], "Radial360");

    Text text;
    text.alignment = TextAnchor::LowerCenter;
    EnumNames textNames;
    text.Reflect(textNames);
    EXPECT_EQ(textNames.names["alignment"], "LowerCenter");
    EXPECT_EQ(textNames.names["horizontalOverflow"], "Wrap");
}

TEST(UiComponents, InstantiatedWidgetTreesKeepTheirFieldsSpritesAndInnerReferences) {
    UiScene ui;
    RegisterUiComponents();
    Canvas* canvas = ui.MakeCanvas();
    auto* panel = ui.MakeWidget<Image>("Panel", canvas->transform(), {10, 20}, {300, 400});
    panel->sprite = UiSprites::RoundedButton();
    panel->type = Image::Type::Sliced;
    panel->color = Color(0.2f, 0.4f, 0.6f, 0.8f);
    auto* scroll = panel->gameObject()->AddComponent<ScrollRect>();
    RectTransform* content = ui.MakeRect("Content", panel->transform());
    scroll->content = content;
    auto* group = content->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->padding = {1, 2, 3, 4};
    group->spacing = 7;
    auto* label = ui.MakeWidget<Text>("Label", content);
    label->text = "等级7";
    label->font = Font::Default();
    auto* button = label->gameObject()->AddComponent<Button>();
    button->targetGraphic = label;
    // Set to false so the last expectation can show that this state reaches the copy.
    button->setInteractable(false);

    GameObject* copy = ui.scene.Instantiate(*panel->gameObject(), canvas->transform());
    auto* cPanel = copy->GetComponent<Image>();
    ASSERT_NE(cPanel, nullptr);
    EXPECT_EQ(cPanel->sprite, panel->sprite);
    EXPECT_EQ(cPanel->type, Image::Type::Sliced);
    EXPECT_EQ(cPanel->color, panel->color);
    auto* cRect = dynamic_cast<RectTransform*>(copy->transform());
    ASSERT_NE(cRect, nullptr);
    EXPECT_EQ(cRect->anchoredPosition(), Vec2(10, 20));
    EXPECT_EQ(cRect->sizeDelta(), Vec2(300, 400));

    auto* cScroll = copy->GetComponent<ScrollRect>();
    ASSERT_TRUE(cScroll->content);
    // A reference still aimed at the source content would have the source panel as its parent, so
    // this tells a remapped reference from a shared one.
    EXPECT_EQ(cScroll->content->gameObject()->transform()->parent(), copy->transform());  // the copy's own content
    auto* cGroup = cScroll->content->gameObject()->GetComponent<VerticalLayoutGroup>();
    ASSERT_NE(cGroup, nullptr);
    // The last of the four values in {1, 2, 3, 4}.
    EXPECT_EQ(cGroup->padding.bottom, 4);
    EXPECT_EQ(cGroup->spacing, 7);
    auto* cLabel = cScroll->content->gameObject()->GetComponentInChildren<Text>();
    ASSERT_NE(cLabel, nullptr);
    EXPECT_EQ(cLabel->text, "等级7");
    EXPECT_EQ(cLabel->font, label->font);
    auto* cButton = cLabel->gameObject()->GetComponent<Button>();
    // The button and its target graphic share one object, so the reference must lead to the copied
    // label, not to the source one.
    EXPECT_EQ(cButton->targetGraphic.get(), cLabel);
    EXPECT_FALSE(cButton->interactable());
}

}  // namespace
