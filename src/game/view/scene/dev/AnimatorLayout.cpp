/*
 * Puts single animator layouts and widgets on screen with made-up data, each as a scene of its
 * own, so they can be looked at without playing up to them. Each builder function fills a data
 * binding or model, creates the object and returns it. The samples map gives the builders names,
 * and a static initialiser registers a scene per entry. Opening such a scene runs its builder in
 * onCreate and inserts the result over a plain background. A new sample needs a builder and a map
 * entry; registration follows from the map.
 */
#include "game/view/scene/dev/AnimatorLayout.h"

#include "core/ClassRegistry.h"
#include "core/widget/Group.h"
#include "game/model/Character.h"
#include "game/view/element/account/WithXp.h"
#include "game/view/element/character/OrbBar.h"
#include "platform/display/Shapes.h"

namespace game::view::scene::dev {

namespace {

using core::animator::Animator;
using core::animator::BindingValues;
using core::animator::DataBinding;

// Takes the path without its extension: "splash/New" becomes the animator directory followed by
// "splash/New.json".
std::string layout(const std::string& path) { return std::string(Animator::DIRECTORY) + path + ".json"; }

// The press handler does nothing, but it is a callable function, so a button in a sample can be
// pressed without effect.
BindingValues button(const std::string& text) {
    return {{"onPress", std::function<void()>([] {})}, {"buttonText", text}};
}

platform::DisplayObjectPtr splashNew() {
    DataBinding b;
    b["startButton"] = button("Play");
    b["loginButton"] = button("Log in");
    auto a = Animator::create(layout("splash/New"), std::move(b));
    // A beta build: the banner shows and the login is off.
    a->instantiateAsset("betaText");
    a->startEffectGroup("beta");
    return a;
}

platform::DisplayObjectPtr battleResult() {
    DataBinding b;
    // The values are wrapped in std::string so that the binding receives strings and not char
    // pointers.
    b["global"] = {{"winLoseGroup", std::string("playerDidWin")},
                   {"numStars", std::string("3star")},
                   {"result", std::string("Victory")},
                   {"numTurns", std::string("12 turns")},
                   {"timeSpan", std::string("(04:31)")},
                   {"player1Name", std::string("Aria")},
                   {"player2Name", std::string("Borin the Grim")},
                   {"player1CardsDestroyed", std::string("7")},
                   {"player1CardsSummoned", std::string("11")},
                   {"player1CastSpells", std::string("3")},
                   {"player2CardsDestroyed", std::string("4")},
                   {"player2CardsSummoned", std::string("9")},
                   {"player2CastSpells", std::string("2")},
                   {"cardsDestroyedLabel", std::string("Cards destroyed")},
                   {"cardsSummonedLabel", std::string("Cards summoned")},
                   {"spellsCastLabel", std::string("Spells cast")}};
    auto a = Animator::create(layout("combat/BattleResult"), std::move(b));
    // The cast gives null when the object is missing or of another type; the sample then appears
    // without the XP values.
    if (auto bar = std::dynamic_pointer_cast<element::account::WithXp>(a->getDisplayObject("xpBar"))) bar->setLevelXp(7, 340, 500);
    return a;
}

// Needs no animator layout: the widget is built directly on a character made here, with just the
// orbs and base HP set.
platform::DisplayObjectPtr orbBar() {
    auto character = std::make_shared<model::Character>();
    character->orbs.set({{"current", 3}, {"nextLevel", 12}});
    character->baseHp.set(30);
    auto bar = element::character::OrbBar::create(true, character);
    bar->x = 200;
    bar->y = 300;
    return bar;
}

platform::DisplayObjectPtr buildingUpgrade() {
    DataBinding b;
    // The outer key picks the element and the inner key the value within it, so two elements can
    // use the same inner key with different texts.
    b["upgradeLevelText1"]["upgradeLevelText"] = std::string("3");
    b["upgradeLevelText2"]["upgradeLevelText"] = std::string("4");
    for (const char* n : {"valueText11", "valueText12", "valueText21", "valueText22"})
        b[n]["valueText"] = std::string("1 200");
    b["upgradeButton1"] = button("Upgrade");
    // The binding is moved into the animator, so all values must be in place before this call.
    auto a = Animator::create(layout("city/building/BuildingUpgrade"), std::move(b));
    a->instantiateAsset("strongholdImage");
    auto grid = std::dynamic_pointer_cast<platform::Group>(a->getDisplayObject("upgradeValuesGroup"));
    // The asset is instantiated once per tag, which gives two separate entries. An entry is added
    // only if both it and the grid exist.
    for (const char* tag : {"1", "2"}) {
        auto entry = a->instantiateAsset("valueEntryGroup", tag);
        if (grid && entry) std::static_pointer_cast<core::widget::Group>(grid)->add(entry->getDisplayObject(), 10);
    }
    a->instantiateAsset("upgradeReadyGroup");
    return a;
}

platform::DisplayObjectPtr defaultSettings() {
    DataBinding b;
    const char* names[] = {"settingButton1left", "settingButton2left", "settingButton3left", "settingButton4left",
                           "settingButton1right", "settingButton2right", "settingButton3right"};
    const char* texts[] = {"Sound", "Music", "Language", "Account", "Help", "Credits", "PvP match"};
    // Names and texts are paired by index, so i = 4 binds "Help" to settingButton1right. A further
    // button needs an entry in both arrays and a higher loop bound.
    for (int i = 0; i < 7; ++i) b[names[i]] = button(texts[i]);
    return Animator::create(layout("settings/DefaultSettings"), std::move(b));
}

// The map is built on the first call, which comes from the registration below during static
// initialisation, and the returned reference stays valid afterwards.
const std::map<std::string, AnimatorLayout::Builder>& samples() {
    static const std::map<std::string, AnimatorLayout::Builder> s{{"SplashNew", splashNew},
                                                                  {"BattleResult", battleResult},
                                                                  {"OrbBar", orbBar},
                                                                  {"BuildingUpgrade", buildingUpgrade},
                                                                  {"DefaultSettings", defaultSettings}};
    return s;
}

// The initialiser is run for its side effect; the bool only gives it a variable to initialise. The
// entry "OrbBar" becomes the scene "dev.animator.OrbBar".
const bool registered = [] {
    for (const auto& [name, builder] : samples()) {
        const std::string scene = "dev.animator." + name;
        // The builder is copied by an init capture, since a plain capture of a structured binding
        // is not allowed before C++20. The same name is registered under both scene base types, so
        // a lookup through either finds it.
        core::registerClass<core::application::view::Scene>(
            scene, [scene, builder = builder] { return std::make_shared<AnimatorLayout>(scene, builder); });
        core::registerClass<platform::Scene>(scene,
                                             [scene, builder = builder] { return std::make_shared<AnimatorLayout>(scene, builder); });
    }
    return true;
}();

}  // namespace

// The builder is only stored here; no layout is loaded until the scene is created.
AnimatorLayout::AnimatorLayout(const std::string& sceneName, Builder builder)
    : Scene("game", sceneName), builder_(std::move(builder)) {}

void AnimatorLayout::onCreate(const platform::SceneEvent& event) {
    Scene::onCreate(event);
    auto background = platform::Rect::create(1365, 768);
    background->setFillColor(0.12f, 0.16f, 0.2f, 1);
    view()->insert(background);
    // The builder runs on each creation, so the view gets a fresh object. It goes in after the
    // background so as not to be covered by it.
    view()->insert(builder_());
}

}  // namespace game::view::scene::dev
