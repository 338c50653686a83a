// The game in every language it speaks: the menus built in it, every text whole in its rectangle
// and drawn by the font; the settings row switching the language at once and keeping it.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/app/Trace.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/store/KeyValueStore.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Font.hpp"
#include "engine/ui/Strings.hpp"
#include "engine/resources/Template.hpp"
#include "engine/ui/Text.hpp"
#include "game/course/Gate.hpp"
#include "game/menus/MenuGame.hpp"
#include "game/menus/MenuHome.hpp"
#include "game/menus/MenuLose.hpp"
#include "game/menus/MenuWin.hpp"
#include "game/menus/Menus.hpp"
#include "game/services/SettingManager.hpp"
#include "tests/game/BootedGame.hpp"

using namespace Orvane;
using Orvane::testing_support::BootedGame;

namespace {

// What keeps a shown text from reading: a key or placeholder left in it, a glyph the font
// lacks, a line that does not fit.
std::vector<std::string> Unreadable(engine::GameObject& menu) {
    std::vector<std::string> problems;
    auto font = engine::Font::Default();
    for (engine::Text* t : menu.GetComponentsInChildren<engine::Text>()) {
        if (t->text.empty()) continue;
        std::string where = t->rectTransform()->Path() + " \"" + t->text + "\"";
        if (t->text == t->key || t->text.find('{') != std::string::npos) problems.push_back(where + ": not filled");
        for (char32_t c : engine::DecodeUtf8(t->text))
            if (c != '\n' && !font->HasGlyph(c)) problems.push_back(where + ": no glyph for U+" + std::to_string(uint32_t(c)));
        if (!t->Fits(t->text)) problems.push_back(where + ": does not fit");
    }
    return problems;
}

}  // namespace

class EveryLanguage : public BootedGame, public ::testing::WithParamInterface<std::string> {};

TEST_P(EveryLanguage, HomeGameLoseAndWinMenusReadWhole) {
    GameOptions g;
    g.lang = GetParam();
    Boot("reward", g);
    ASSERT_EQ(engine::Strings::language(), GetParam());
    Menus* menus = Menus::Of(*game);
    ASSERT_TRUE(menus);
    struct Shown {
        const char* name;
        AMenu* menu;
    } shown[] = {{"home", menus->menuHome.get()},
                 {"game", menus->menuGame.get()},
                 {"lose", menus->menuLose.get()},
                 {"win", menus->menuWin.get()}};
    for (const Shown& s : shown) {
        ASSERT_TRUE(s.menu) << s.name;
        menus->ShowOnly(s.menu);
        Frames(1);
        EXPECT_EQ(Unreadable(*s.menu->gameObject()), std::vector<std::string>{}) << s.name;
    }
    // The home menu speaks the table's language, texts built in code too.
    MenuHome* home = menus->menuHome.get();
    EXPECT_EQ(home->bPlay->gameObject()->GetComponentInChildren<engine::Text>(true)->text, engine::Strings::Get("home.play"));
    EXPECT_EQ(home->tMapLevel->text, engine::Strings::Format("level.caption", {{"level", 1}}));
}

INSTANTIATE_TEST_SUITE_P(Languages, EveryLanguage,
                         ::testing::Values("en", "zh", "ja", "ko", "es", "pt-BR", "de", "fr", "ru"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::erase(name, '-');
                             return name;
                         });

class LanguageRow : public BootedGame {};

TEST_F(LanguageRow, APressShowsTheNextLanguageAtOnceAndTheChoiceIsKept) {
    GameOptions g;
    g.lang = "en";
    Boot("reward", g);
    SettingManager* settings = app->scene().FindComponent<SettingManager>();
    ASSERT_TRUE(settings && settings->bLanguage);
    MenuHome* home = Menus::Of(*game)->menuHome.get();
    auto label = [](engine::Component* c) { return c->gameObject()->GetComponentInChildren<engine::Text>(true)->text; };
    EXPECT_EQ(label(home->bPlay.get()), "PLAY");
    EXPECT_EQ(home->tLevel->text, "Lv. 1");
    settings->Show();
    EXPECT_EQ(label(settings->bLanguage.get()), "Language: English");

    Frames(2);  // the map laid on the first frame starts its gates on the next
    std::vector<Gate*> labelled;
    for (Gate* gate : app->scene().FindComponents<Gate>())
        if (gate->label && !gate->label->text.empty()) labelled.push_back(gate);

    settings->bLanguage->Press();  // English is followed by Chinese
    EXPECT_EQ(engine::Strings::language(), "zh");
    EXPECT_EQ(label(home->bPlay.get()), "开始");
    EXPECT_EQ(home->tLevel->text, "等级1");
    EXPECT_EQ(home->tMapLevel->text, "第1关");
    EXPECT_EQ(label(settings->bLanguage.get()), "语言：简体中文");
    EXPECT_EQ(label(settings->bSound.get()), "音效：开");
    EXPECT_EQ(engine::KeyValueStore::Default().GetString("LANGUAGE1"), "zh");
    // The course behind the menu re-labels its gates.
    ASSERT_FALSE(labelled.empty());
    for (Gate* gate : labelled) EXPECT_EQ(gate->label->text, engine::Strings::Get("app." + gate->app->root()->name));
}

TEST_F(LanguageRow, TheStoredChoiceStartsTheNextSessionUnlessLangIsGiven) {
    GameOptions english;
    english.lang = "en";
    Boot("reward", english);
    app->scene().FindComponent<SettingManager>()->ChooseLanguage("ru");
    app.reset();
    setenv("LC_ALL", "ja_JP.UTF-8", 1);  // the locale comes after the player's choice
    // Each boot's store is its own while it runs: what is stored is read (or written) then.
    std::string stored;
    auto languageOfABoot = [&](const std::string& lang, const std::string& store = "") {
        engine::AppOptions o;
        o.headless = true;
        o.seconds = 1;
        o.dataDir = dataDir.string();
        o.resources = RH_RESOURCES_DIR;
        GameOptions g;
        g.lang = lang;
        GameApp again(o, g);
        EXPECT_TRUE(again.Boot());
        stored = engine::KeyValueStore::Default().GetString("LANGUAGE1");
        if (!store.empty()) engine::KeyValueStore::Default().SetString("LANGUAGE1", store);
        return engine::Strings::language();
    };
    EXPECT_EQ(languageOfABoot(""), "ru");
    EXPECT_EQ(languageOfABoot("ko"), "ko");
    EXPECT_EQ(stored, "ru") << "--lang is not a choice to keep";
    // A stored value that names no language (a hand-edited store) leaves it to the locale.
    languageOfABoot("", "klingon");
    EXPECT_EQ(languageOfABoot(""), "ja");
}
