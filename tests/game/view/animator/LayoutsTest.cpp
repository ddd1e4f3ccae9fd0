// Every animator layout of the game loads without a report, with the bindings its view gives,
// holds the assets its view addresses and starts the groups its view starts.
#include <gtest/gtest.h>

#include "core/animator/Animator.h"
#include "core/animator/AudioController.h"
#include "game/controller/Audio.h"
#include "game/controller/audio/Backend.h"
#include "core/helper/errorReport.h"
#include "core/widget/Text.h"
#include "game/model/Character.h"
#include "game/model/Hero.h"
#include "game/model/hero/Spell.h"
#include "game/model/city/buildings/Abstract.h"
#include "game/view/element/card/CardFixture.h"

namespace {

using core::animator::Animator;
using core::animator::BindingValues;
using core::animator::DataBinding;

// Loads animator layouts with sample bindings and checks that they raise no report and contain the
// assets and effect groups named for them. The table from layouts() drives the first two tests;
// the others build small documents in place to cover class assets with bad arguments, missing
// particle files and sound effects. An entry runs in a fixed order: create, insert into the stage,
// instantiate, start groups, let time pass, look up assets. Layout is filled by position in much
// of the table, so the order of its fields must not change.
struct Layout {
    std::string file;
    DataBinding binding;
    // Looked up last, after the instances are made and the groups have run, so a name from the
    // instantiate list may stand here too, such as strongholdImage.
    std::vector<std::string> assets;       // registered after construction
    std::vector<std::string> groups;       // started after construction
    // The effect group may be left out, and "default" is used then.
    std::vector<std::vector<std::string>> instantiate;  // name, tag, effect group
};

// Returns a std::function so that the bindings hold one known callable type, and not the closure
// type of a lambda.
std::function<void()> noop() { return [] {}; }

BindingValues button() { return {{"onPress", noop()}, {"buttonText", std::string("Go")}}; }

// The order of the entries matters: BoundTextsReachTheirInstances picks one by index, and the
// loading test checks the total. Add new entries at the end and raise that total.
std::vector<Layout> layouts() {
    const std::string img = "game/assets/img/ui/pvp/";
    std::vector<Layout> out;
    {
        Layout l{"city/BuildingLabel"};
        // The numbers in these bindings are written as doubles, as with 40.0 and 26.0 here and the
        // cast of the building id in the next entry.
        for (int i = 1; i <= 7; ++i)
            l.binding["buildingLabel" + std::to_string(i)] = {{"text", std::string("Label")}, {"fontSize", i == 1 ? 40.0 : 26.0}};
        l.assets = {"buildingLabel1", "buildingLabel7"};
        out.push_back(l);
    }
    {
        Layout l{"city/Map"};
        // Binds a real building model per slot, at level 2 with level 3 to come, because the map
        // takes the model itself and not single values.
        for (int id = 1; id <= 5; ++id)
            l.binding["logicBuilding" + std::to_string(id)] = {
                {"buildingKey", static_cast<double>(id)},
                {"buildingModel", std::make_shared<game::model::city::buildings::Abstract>(
                                      id, nlohmann::json{{"current", {{"level", 2}}}, {"next", {{"level", 3}}}})}};
        l.assets = {"logicBuilding1", "logicBuilding5", "mine", "deck", "card_upgrade", "library"};
        out.push_back(l);
    }
    {
        Layout l{"city/building/BuildingIcon"};
        l.binding["levelText"] = {{"levelText", std::string("3")}};
        l.binding["levelTextUpgrade1"] = {{"levelText", std::string("4")}};
        l.binding["gold"] = {{"posY", -40.0}};
        l.assets = {"infoGrid", "inProgress", "levelText"};
        // The upgrade instance gets the tag "1" and the default group. The gold instance has an
        // empty tag and names showGold as its group.
        l.instantiate = {{"upgrade", "1"}, {"gold", "", "showGold"}};
        l.groups = {"showUpgradePossible"};
        out.push_back(l);
    }
    {
        Layout l{"combat/BattleIntro"};
        l.binding["global"] = {{"player1Name", std::string("Aria")}, {"player2Name", std::string("Borin")},
                               {"player1Level", 3.0}, {"player2Level", 4.0}};
        l.binding["closeFinished"] = {{"closeOverlay", noop()}};
        l.groups = {"close"};
        out.push_back(l);
    }
    // The empty braces hold the place of the binding; without them {"finger"} would be taken for
    // it and not for the assets.
    out.push_back({"tutorial/TappingFinger", {}, {"finger"}});
    out.push_back({"tutorial/TapAndHoldFinger", {}, {"finger"}});
    // The three groups are started one after the other on the same animator, with no time passing
    // between them.
    out.push_back({"pvp/Swords", {}, {"swordLeft", "swordRight"}, {"glowing", "static", "clashing"}});
    out.push_back({"pvp/Icon", {{"icon", {{"filePath", img + "icon.png"}}}}, {"icon"}});
    out.push_back({"pvp/Timer", {{"timer", {{"filePath", img + "timer.png"}}}}, {"timer"}, {"pvpHappyHour", "seasonEnding", "waiting"}});
    out.push_back({"card/combat/LockChain", {}, {"lock"}});
    out.push_back({"legend/SimpleLegendDetails", {{"descriptionText", {{"descriptionText", std::string("A hero")}}}},
                   {"descriptionText", "spells"}});
    // orb3 appears twice: as the group the orb with tag "3" is instantiated with, and as a group
    // started again afterwards.
    out.push_back({"legend/OrbBar", {{"health", {{"health", 30.0}}}, {"nextLevelText3", {{"level", 5.0}}}}, {"orbs"}, {"orb3"},
                   {{"health", ""}, {"orb", "3", "orb3"}, {"levelGroup", ""}, {"orbEmpty", "1"}}});
    {
        Layout l{"city/building/BuildingUpgrade"};
        l.binding["errorText1"] = {{"errorText", std::string("Not enough gold")}};
        l.binding["upgradeButton1"] = button();
        // The four value texts get the same string, so a check on one of them proves that a bound
        // text arrived, not which of the four it was.
        for (const char* n : {"valueText11", "valueText12", "valueText21", "valueText22"})
            l.binding[n] = {{"valueText", std::string("120")}};
        l.assets = {"strongholdImage", "upgradeLevelGroup", "upgradeValuesGroup", "upgradeButton1", "errorText1", "resourceGroup21"};
        // The rows are instantiated in the order they are listed. valueEntryGroup is made twice,
        // and the tags "1" and "2" keep the two apart.
        l.instantiate = {{"strongholdImage", ""},     {"upgradeLevelGroup", ""}, {"upgradeValuesGroup", ""},
                         {"errorGroup", "", "error"}, {"valueEntryGroup", "1"},   {"valueEntryGroup", "2"},
                         {"upgradeReadyGroup", ""}};
        l.groups = {"error"};
        out.push_back(l);
    }
    // The entry stores a copy of this shared_ptr, so the hero outlives the call of layouts().
    auto hero = std::make_shared<game::model::Hero>(nlohmann::json{{"heroId", 1}, {"level", 4}, {"spells", nlohmann::json::array()}});
    out.push_back({"legend/LegendDetails", {{"global", {{"startX", 100.0}, {"startY", 200.0}}}, {"character", {{"characterModel", hero}}}}, {"content", "textGrid"}, {"close"},
                   {{"orbsGroup", ""}, {"unlockFirstLineTextGroup", "1"}, {"unlockTextGroup", "2"}}});
    {
        Layout l{"pvp/SimpleWaiting"};
        // Here the button takes its options as one nested value under buttonOptions, unlike the
        // flat form that button() returns.
        l.binding["cancelButton1"] = {{"buttonOptions", BindingValues{{"buttonText", std::string("Cancel")}, {"onPress", noop()}}}};
        l.binding["acceptButton1"] = {{"buttonOptions", BindingValues{{"buttonText", std::string("Accept")}, {"onPress", noop()}}}};
        l.binding["specialOfferDescription1"] = {{"offerDescriptionText", std::string("Fight a stronger foe?")}};
        l.binding["global"] = {{"searchText", std::string("Searching...")}, {"matchingEnabledText", std::string("By level")}};
        l.assets = {"smallSearchGroup", "cancelButton1", "acceptButton1", "specialOfferDescription1"};
        // The tag is appended to the name: acceptButton with "1" is looked up and bound as
        // acceptButton1, specialOfferDescription with "1" as specialOfferDescription1.
        l.instantiate = {{"smallSearchGroup", ""}, {"levelMatchingEnabledGroupSmall", ""}, {"acceptButton", "1"}, {"specialOfferDescription", "1"}};
        l.groups = {"search"};
        out.push_back(l);
    }
    {
        Layout l{"combat/BattleResult"};
        l.binding["global"] = {{"winLoseGroup", std::string("playerDidWin")}, {"numStars", std::string("2star")},
                               {"result", std::string("Victory")}, {"player1Name", std::string("Aria")}};
        l.binding["triggerRewards"] = {{"showRewards", noop()}};
        l.binding["closeFinished"] = {{"closeOverlay", noop()}};
        l.assets = {"playerWon", "xpBar", "rewards"};
        l.groups = {"close"};
        out.push_back(l);
    }
    out.push_back({"player/levelUp",
                   {{"global", {{"level", 7.0}}}, {"triggerRewards", {{"showRewards", noop()}}}, {"closeFinished", {{"closeOverlay", noop()}}}},
                   {"rewards"}, {"close"}});
    {
        Layout l{"settings/DefaultSettings"};
        // Four buttons on the left and three on the right; there is no settingButton4right.
        for (const char* n : {"settingButton1left", "settingButton2left", "settingButton3left", "settingButton4left",
                              "settingButton1right", "settingButton2right", "settingButton3right"})
            l.binding[n] = button();
        l.assets = {"settingButton4left", "settingButton3right"};
        out.push_back(l);
    }
    out.push_back({"settings/PlayerAccount",
                   {{"settingButtonNewAccount", button()}, {"settingButton1Login", button()},
                    {"settingDescriptionDescription", {{"descriptionText", std::string("Your account")}}}},
                   {"settingButtonNewAccount", "settingButton1Login", "settingDescriptionDescription"}});
    // setPosY is called with arguments, so it needs a MethodCallback that accepts and ignores
    // them; noop() takes none.
    out.push_back({"library/Library",
                   {{"positionScrollView", {{"setPosY", core::animator::MethodCallback([](const auto&) {})}}}}, {"orbBar"}});
    out.push_back({"combat/CharacterAnimation",
                   {{"global", {{"fromX", 100.0}, {"fromY", 300.0}}},
                    {"icon", {{"imagePath", std::string("game/assets/img/character/hero/small/1.png")}}},
                    {"legend", {{"scale", 1.0}, {"wiggle", noop()}}},
                    {"animationFinished", {{"animationFinished", noop()}}}},
                   {"character", "icon"}});
    out.push_back({"splash/New", {{"startButton", button()}, {"loginButton", button()}}, {"startButton", "loginButton"}, {"beta"}});
    {
        // The popup at the highest level, and the one while an upgrade runs.
        Layout l{"city/building/BuildingUpgrade"};
        // This is the same file as entry 12, with other bindings and instances. It stands at the
        // end, so the index used by BoundTextsReachTheirInstances still holds.
        l.binding["maxLevelText1"] = {{"levelText", std::string("10")}};
        l.binding["upgradeText1"] = {{"upgradeText", std::string("00:03:00")}};
        l.assets = {"waterShrineImage", "maxLevelText1", "maxValueGroup", "resourceGroup11", "upgradeText1"};
        l.instantiate = {{"waterShrineImage", ""}, {"maxLevelGroup", ""}, {"maxValueGroup", ""}, {"maxEntryGroup", "1"},
                         {"upgradeInProgressGroup", ""}};
        out.push_back(l);
    }
    return out;
}

class LayoutsTest : public cardtest::ViewTest {};

TEST_F(LayoutsTest, EveryLayoutLoadsWithoutAReportAndHoldsWhatItsViewAddresses) {
    std::vector<std::string> reports;
    // The reporter writes into the local list through a reference, so it has to be reset before
    // the test returns. The content is added to the title to make a failure readable.
    core::helper::errorReport::setReporter(
        [&](core::helper::errorReport::Level, const std::string& title, const nlohmann::json& content) {
            reports.push_back(title + " " + content.dump());
        });
    const auto all = layouts();
    // Fails when an entry is added or dropped without this number being changed.
    EXPECT_EQ(all.size(), 23u);
    for (const auto& l : all) {
        SCOPED_TRACE(l.file);
        // Cleared before the animator is created, so that reports from loading count for this
        // entry and none from the one before.
        reports.clear();
        auto animator = Animator::create(std::string(Animator::DIRECTORY) + l.file + ".json", l.binding);
        stage()->insert(animator);
        // Instances come before the groups, so that a group started below finds them in place.
        for (const auto& i : l.instantiate)
            EXPECT_TRUE(animator->instantiateAsset(i[0], i[1], i.size() > 2 ? i[2] : "default")) << i[0];
        for (const auto& g : l.groups) {
            // Asked before the start, so a group missing from the file fails with its name.
            EXPECT_TRUE(animator->hasEffectGroup(g)) << g;
            animator->startEffectGroup(g);
        }
        // Three seconds of effects run before the checks, so a report raised during the animation
        // fails the entry as well, and the assets must still be registered afterwards.
        advance(3000);
        for (const auto& a : l.assets) EXPECT_TRUE(animator->getDisplayObject(a)) << a;
        EXPECT_TRUE(reports.empty()) << ::testing::PrintToString(reports);
        // Takes the animator off the stage, so the next layout does not run beside it. The checks
        // in this loop do not abort the test, so one bad layout does not hide the others.
        animator->removeSelf();
    }
    core::helper::errorReport::resetReporter();
}

TEST_F(LayoutsTest, BoundTextsReachTheirInstances) {
    const auto all = layouts();
    // The file name is asserted next, so moving an entry in the table fails there and does not
    // silently test another layout.
    const auto& upgrade = all[12];
    ASSERT_EQ(upgrade.file, "city/building/BuildingUpgrade");
    auto animator = Animator::create(std::string(Animator::DIRECTORY) + upgrade.file + ".json", upgrade.binding);
    animator->instantiateAsset("valueEntryGroup", "2");
    // The cast gives null both for a missing object and for one that is no Text, and the assertion
    // below covers the two.
    auto text = std::dynamic_pointer_cast<core::widget::Text>(animator->getDisplayObject("valueText22"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, "120");
    animator->removeSelf();
}


TEST_F(LayoutsTest, ClassAssetsWithoutTheirModelAreReportedAndLeftOutAndTheRestLoads) {
    std::vector<std::pair<std::string, nlohmann::json>> reports;
    core::helper::errorReport::setReporter(
        [&](core::helper::errorReport::Level, const std::string& title, const nlohmann::json& content) {
            // Keeps titles that begin with "Animator:"; rfind from position 0 is a prefix test.
            // Reports from elsewhere do not enter the counts below.
            if (title.rfind("Animator:", 0) == 0) reports.emplace_back(title, content);
        });
    auto hero = std::make_shared<game::model::Hero>(nlohmann::json{{"heroId", 1}, {"level", 4}, {"spells", nlohmann::json::array()}});
    auto character = std::make_shared<game::model::Character>();
    auto spell = std::make_shared<game::model::hero::Spell>(nlohmann::json{{"spellId", 1}, {"rank", 1}});
    const nlohmann::json showText = {{"showText", true}};
    struct Case {
        std::string cls;
        // The order is that of the class's arguments: the xp bars take the model first and then
        // their options.
        std::vector<std::any> good;  // arguments it builds with
    };
    const std::vector<Case> cases = {
        {"game.view.element.character.Big", {hero}},
        {"game.view.element.character.big.Level", {hero}},
        {"game.view.element.character.xpbar.Big", {character, showText}},
        {"game.view.element.character.xpbar.Middle", {character, showText}},
        {"game.view.element.spell.Simple", {spell}},
    };
    // A plain rectangle that needs nothing bound. It stands first in the document, so the asset
    // under test is assets[1], and finding it later shows that the rest was loaded.
    const nlohmann::json ok = {{"name", "ok"}, {"type", "rect"}, {"instantiate", true}, {"width", 10}, {"height", 10}};
    for (const auto& c : cases) {
        // Missing, of the wrong kind, and right.
        const std::vector<std::pair<const char*, core::animator::ClassArguments>> arguments = {
            {"none", {}}, {"wrong kind", {std::string("a text"), 3.0}}, {"right", c.good}};
        for (const auto& [what, args] : arguments) {
            SCOPED_TRACE(c.cls + " " + what);
            // The 15 builds, five classes with three argument lists, use the same document name,
            // so the report state is reset along with the list and each build starts like the
            // first.
            core::animator::DocumentReport::reset();
            reports.clear();
            nlohmann::json doc = {{"assets",
                                   {ok,
                                    {{"name", "x"}, {"type", "class"}, {"instantiate", true}, {"class", c.cls},
                                     {"arguments", {{"binding", "args"}}}}}}};
            DataBinding binding;
            // The first key is the name of the asset, the second the name its "binding" entry
            // refers to.
            binding["x"]["args"] = args;  // a bound argument list is taken as it is
            // The document is passed in directly; the path serves as its name and comes back as
            // "file" in a report.
            auto animator = Animator::createFromConfig(doc, binding, "game/config/animator/test/Classes.json");
            stage()->insert(animator);
            EXPECT_TRUE(animator->getDisplayObject("ok"));
            // what is a char pointer, so it is turned into a string to compare the text and not
            // the addresses.
            if (std::string(what) == "right") {
                EXPECT_TRUE(animator->getDisplayObject("x"));
                EXPECT_TRUE(reports.empty()) << reports[0].first;
            } else {
                EXPECT_FALSE(animator->getDisplayObject("x"));
                // Exactly one report is expected, and the assertion ends the test before
                // reports[0] could be read from an empty list.
                ASSERT_EQ(reports.size(), 1u);
                EXPECT_NE(reports[0].first.find("cannot be built"), std::string::npos) << reports[0].first;
                EXPECT_EQ(reports[0].second.value("file", ""), "game/config/animator/test/Classes.json");
                EXPECT_EQ(reports[0].second.value("path", ""), "assets[1]");
            }
            animator->removeSelf();
        }
    }
    // A particle asset naming files that do not exist.
    reports.clear();
    // The default effect addresses p as well, so the document must load even though its effect has
    // lost its target.
    nlohmann::json doc = {{"assets",
                           {ok,
                            {{"name", "p"}, {"type", "particle"}, {"instantiate", true}, {"filename", "no.such.effect"},
                             {"emitter", {{{"name", "nothing"}}}}}}},
                          {"effects", {{"default", {{"p", {{{"type", "particle"}, {"params", {{"time", 100}}}}}}}}}}};
    auto animator = Animator::createFromConfig(doc, {}, "game/config/animator/test/Particle.json");
    EXPECT_TRUE(animator->getDisplayObject("ok"));
    EXPECT_FALSE(animator->getDisplayObject("p"));
    // The number of reports is left open here; the first one has to name the asset's place in the
    // document.
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports[0].second.value("path", ""), "assets[1]");
    core::helper::errorReport::resetReporter();
}

}  // namespace

namespace {

// The channels of the game's audio controller, recorded.
class RecordingBackend : public game::controller::audio::Backend {
public:
    // Holds play, stop, pause and resume as text lines in the order of the calls.
    std::vector<std::string> ops;
    // Reads no file: the clip just carries its path, which play() writes into the log.
    game::controller::audio::ClipPtr loadSound(const std::string& path) override {
        return std::make_shared<game::controller::audio::Clip>(path);
    }
    // Does not call back, so a streamed clip never arrives and cannot add a line to ops.
    void loadStream(const std::string&, std::function<void(game::controller::audio::ClipPtr)>) override {}
    bool play(int channel, const game::controller::audio::ClipPtr& clip, platform::PlayOptions o) override {
        ops.push_back("play " + std::to_string(channel) + " " + clip->file() + " loops " + std::to_string(o.loops));
        return true;
    }
    void stop(int channel) override { ops.push_back("stop " + std::to_string(channel)); }
    void pause(int channel) override { ops.push_back("pause " + std::to_string(channel)); }
    void resume(int channel) override { ops.push_back("resume " + std::to_string(channel)); }
    bool isPlaying(int) const override { return false; }
    // Volume changes and fades are left out of ops, so they cannot disturb the count of four
    // operations.
    void setVolume(int, double) override {}
    void fadeVolume(int, double, double) override {}
    void fadeOut(int, double) override {}
};

TEST_F(LayoutsTest, SoundEffectsPlayThroughTheGamesAudioControllerWhileItHasOne) {
    const auto& game = core::gameApplication();
    // Two iterations are one repeat after the first run, so the log shows loops 1. The dot in the
    // file name becomes a folder: combat.hit is played as combat/hit.mp3.
    nlohmann::json doc = {{"effects",
                           {{"default",
                             {{"hit", {{{"type", "sound"}, {"filename", "combat.hit"}, {"params", {{"iterations", 2}}}}}}}}}}};
    // Made before the game has its audio controller, this one plays nothing.
    auto silent = Animator::createFromConfig(doc);
    auto backend = std::make_shared<RecordingBackend>();
    auto audio = std::make_shared<game::controller::Audio>(game->model, backend);
    audio->init(nullptr);
    // The animator finds the controller under this key when it is made, so the entry must be set
    // before the second animator is created.
    game->controller["audio"] = audio;
    // Creating it starts the default group, and the sound plays at once without advance(). The
    // three calls below add one operation each, four in total.
    auto animator = Animator::createFromConfig(doc);
    animator->pause();
    animator->resume();
    animator->cancel();
    // A fifth operation would mean that the silent animator had played too. The assertion also
    // guards the indexing below.
    ASSERT_EQ(backend->ops.size(), 4u);
    EXPECT_EQ(backend->ops[0].rfind("play ", 0), 0u);
    EXPECT_NE(backend->ops[0].find("combat/hit.mp3 loops 1"), std::string::npos) << backend->ops[0];
    // Cuts the channel out of the line: "play " has 5 characters, and the number ends at the next
    // space. "play 3 ..." gives "3", so the later lines must name that channel, whichever one was
    // picked.
    const std::string channel = backend->ops[0].substr(5, backend->ops[0].find(' ', 5) - 5);
    EXPECT_EQ(backend->ops[1], "pause " + channel);
    EXPECT_EQ(backend->ops[2], "resume " + channel);
    EXPECT_EQ(backend->ops[3], "stop " + channel);
    // Takes the recording controller out of the application again, so it is not left there when
    // the animators are removed.
    game->controller.erase("audio");
    silent->removeSelf();
    animator->removeSelf();
}

}  // namespace
