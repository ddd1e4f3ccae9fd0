// The eight help overlays of the screens with an info button.
#include "core/Application.h"
#include "core/AssetLoader.h"
#include "core/ClassRegistry.h"
#include "game/view/component/screenInfo/ScreenInfoAbstract.h"
#include "game/view/element/button/EditMode.h"
#include "lobby/Application.h"
#include "platform/display/Image.h"

namespace game::view::component::screenInfo {

namespace {

using Arrow = std::optional<std::pair<double, double>>;

// One text box. The fields follow the order of the tables below: text key, width, x from the
// centre, y from the top, and the arrow's point, where {} means no arrow.
struct TextRow {
    const char* key;
    double width, x, y;
    Arrow arrow;
};

// The object's own origin in content coordinates, or a default point when there is no object.
platform::Point screenOrigin(const platform::DisplayObjectPtr& object) {
    return object ? object->localToContent(0, 0) : platform::Point{};
}

}  // namespace

// Shared by the classes that place their text boxes from a table.
class TableInfo : public ScreenInfoAbstract {
protected:
    void addTexts(std::initializer_list<TextRow> rows) {
        // text() is virtual, so a class that overrides it also changes where its table's texts
        // come from.
        for (const auto& r : rows) addInfoText(text(r.key), r.width, r.x, r.y, r.arrow);
    }
};

// Help of the card upgrade screen. Its filter text moves with the filter, while the other boxes
// have fixed offsets from the centre.
class CardUpgradeInfo : public TableInfo {
protected:
    void buildContent() override {
        category = "cardUpgrade";
        auto filter = sceneObject("filterView");
        auto infoButton = sceneInfoButton();
        lift(filter);
        lift(infoButton);
        lift(sceneElement("resourceBar", "game.view.element.ResourceBar"));
        liftFirstListItem(
            true, [this] { addFakeCardItem("Upgrade", -413, 135); }, [this, infoButton] { addInfoButton(infoButton); });
        createAreaBox(-430, 127, 840, 470);
        // The filter's x as an offset from the centre. With the filter at 40 and the centre at
        // 512, f is -472; addInfoText() adds 512 again, so the text lands at 240, which is the
        // filter's x plus 200, and its arrow at 100.
        const double f = screenOrigin(filter).x - centerX();
        addTexts({{"info_cards", 150, 270, 610, {}},
                  {"info_highlightedCard", 200, -110, 230, {{-250, 230}}},
                  {"info_resourceBar", 200, 50, 130, {{50, 60}}},
                  {"info_progressBar", 200, -110, 355, {{-260, 355}}},
                  {"info_filter", 200, f + 200, 480, {{f + 60, 480}}}});
    }
};

// Help for an overlay, not a scene: its elements are looked up on the current overlay. There is no
// list to scroll, so the close button is added directly.
class CardUpgradeOverlayInfo : public TableInfo {
protected:
    void buildContent() override {
        category = "cardUpgradeOverlay";
        auto infoButton = overlayObject("infoButton");
        lift(overlayObject("upgradeButtonGroup"));
        lift(overlayObject("cardDetail"));
        lift(infoButton);
        addInfoButton(infoButton);
        // Two frames of equal size, one for the current level and one for the next: they span -358
        // to -88 and 45 to 315 from the centre.
        createAreaBox(-358, 100, 270, 425);
        createAreaBox(45, 100, 270, 425);
        addTexts({{"info_currentLevel", 150, -215, 85, {}},
                  {"info_nextLevel", 150, 172, 85, {}},
                  {"info_progress", 260, -20, 505, {{-20, 550}}},
                  {"info_upgradeGems", 260, 0, 615, {{0, 680}}}});
    }
};

// Help of the combat screen. It looks up everything it lifts, the info button included, before the
// first lift.
class CombatInfo : public TableInfo {
protected:
    void buildContent() override {
        category = "combat";
        auto infoButton = sceneInfoButton();
        // All found before any is lifted: a lifted object leaves its group, which renumbers the rest.
        std::vector<platform::DisplayObjectPtr> parts;
        for (const char* path : {"endTurnButton", "character.1", "character.2.avatar", "character.2.spellbar"})
            parts.push_back(sceneObject(path));
        // A path that found nothing left a null in the list, which lift() passes over.
        for (const auto& part : parts) lift(part);
        lift(infoButton);
        addInfoButton(infoButton);
        // The upper frame ends at y 555 and the lower one starts at 560, so they do not overlap
        // although their x ranges do.
        createAreaBox(-480, 120, 840, 435);
        createAreaBox(35, 560, 480, 220);
        addTexts({{"info_playfield", 150, -350, 130, {}},
                  {"info_hand", 150, 200, 570, {}},
                  {"info_enemyAvatar", 200, -110, 220, {{-55, 130}}},
                  {"info_enemySpells", 200, 150, 200, {{85, 110}}},
                  {"info_endTurn", 200, 150, 335, {{350, 335}}},
                  {"info_stack", 200, 210, 480, {{380, 480}}},
                  {"info_ownAvatar", 200, -55, 480, {{-55, 560}}},
                  {"info_ownSpells", 200, -330, 480, {{-420, 560}}}});
    }
};

// Help of the deck building screen, with a scrolling card list above and the cards of the deck
// below.
class DeckBuildingInfo : public TableInfo {
protected:
    void buildContent() override {
        category = "deckmanager";
        auto infoButton = sceneInfoButton();
        lift(sceneObject("filterView"));
        if (auto scene = scenePublisher()) {
            // The name can resolve to a list or to a single object; with a list each card is
            // lifted by itself.
            auto inDeck = scene->getTutorialObject("cardsInDeck");
            if (inDeck.list)
                for (const auto& card : *inDeck.list) lift(card);
            else
                lift(inDeck.object);
        }
        lift(infoButton);
        liftFirstListItem(
            true, [this] { addFakeCardItem("Deck", -403, 80); }, [this, infoButton] { addInfoButton(infoButton); });
        lift(sceneObject("hero.spells.1"));
        // The frames cover y 70 to 505 for the card list and 510 to 665 for the deck.
        createAreaBox(-420, 70, 840, 435);
        createAreaBox(-520, 510, 1040, 155);
        addTexts({{"info_deckBox", 150, 320, 680, {}},
                  {"info_cardBox", 150, 300, 60, {}},
                  {"info_card", 200, -110, 150, {{-250, 150}}},
                  {"info_cardCount", 200, -110, 300, {{-320, 300}}},
                  {"info_spell", 200, -250, 710, {{-400, 710}}},
                  {"info_filter", 200, -320, 400, {{-460, 400}}},
                  {"info_deckCard", 200, 250, 450, {{250, 520}}}});
    }
};

// Help of the deck list. What it explains depends on the state of the screen: the edit button's
// text follows the current mode, and the tile buttons are explained only if they exist.
class DeckEditInfo : public TableInfo {
protected:
    void buildContent() override {
        category = "deckEdit";
        createAreaBox(-455, 70, 900, 505);
        addInfoText(text("info_decks"), 175, 280, 570);
        if (auto edit = sceneObject("editButton")) {
            lift(edit);
            // The text and its arrow follow the button's height: an origin at y 600 puts both at
            // 635.
            const double e = screenOrigin(edit).y;
            auto mode = std::dynamic_pointer_cast<element::button::EditMode>(edit);
            // A button that is not an EditMode counts as not editing, which gives the text for
            // starting.
            const bool editing = mode && mode->getEditMode();
            addInfoText(text(editing ? "info_finishEdit" : "info_startEdit"), 150, -280, e + 35, {{-405, e + 35}});
        }
        auto infoButton = sceneInfoButton();
        lift(infoButton);
        addInfoButton(infoButton);
        // EditableDeck has these buttons only in quick-edit mode; outside it the lookup finds none
        // and both texts are left out.
        for (const auto& [path, key] : {std::pair{"items.1.nameEditButton", "info_renameDeck"}, std::pair{"items.1.deleteButton", "info_deleteDeck"}}) {
            auto button = sceneObject(path);
            // lift() would skip an invalid button by itself, but the text below would still point
            // at its place.
            if (!button || !button->isValid()) continue;
            lift(button);
            const double b = screenOrigin(button).y;
            addInfoText(text(key), 150, -155, b + 15, {{-280, b + 15}});
        }
    }
};

// Help of the library. It lifts the first item of the list if there is one, and leaves its
// blackout as it is.
class LibraryInfo : public TableInfo {
protected:
    // The library's texts are the lobby application's.
    std::string text(const std::string& key) const override {
        if (auto lobbyApp = std::dynamic_pointer_cast<lobby::Application>(core::lobbyApplication()); lobbyApp && lobbyApp->loca)
            return lobbyApp->loca->get("library", key);
        // Without the lobby's texts the key itself shows between stars, such as *info_legends*.
        return "*" + key + "*";
    }
    void buildContent() override {
        category = "library";
        lift(sceneObject("orbBar"));
        liftFirstListItem(false, {}, {});
        auto infoButton = sceneInfoButton();
        lift(infoButton);
        addInfoButton(infoButton);
        createAreaBox(-420, 320, 840, 340);
        addTexts({{"info_legends", 150, 300, 655, {}},
                  {"info_legendHealth", 300, -240, 160, {{-330, 225}}},
                  {"info_legendOrbs", 300, 180, 160, {{280, 225}}},
                  {"info_tapLegend", 200, -90, 460, {{-260, 460}}}});
    }
};

// Help of the mine. It draws two sample fields of its own instead of lifting fields of the scene.
class MineInfo : public TableInfo {
public:
    static constexpr const char* IMAGE_FOLDER = "game/assets/img/mine/";
    static constexpr const char* FIELD_MASK = "game/assets/img/mine/field_mask.jpg";

protected:
    void buildContent() override {
        category = "mine";
        // Name and position of each sample: "1_0" loads 1_0.jpg from the image folder and goes 180
        // left of the centre at y 500.
        for (const auto& [name, x, y] : {std::tuple{"1_0", -180.0, 500.0}, std::tuple{"3_2", -40.0, 420.0}}) {
            auto field = platform::Image::create(std::string(IMAGE_FOLDER) + name + ".jpg", 120, 120);
            // The mask shapes the square JPEG, a format that has no transparency of its own.
            field->setMask(core::AssetLoader::instance().newMask(FIELD_MASK).string());
            field->x = centerX() + x;
            field->y = y;
            insert(field);
        }
        auto infoButton = sceneInfoButton();
        lift(sceneObject("actionPoints"));
        lift(sceneElement("resourceBar", "game.view.element.ResourceBar"));
        lift(infoButton);
        addInfoButton(infoButton);
        createAreaBox(-200, 400, 300, 230);
        addTexts({{"info_tiles", 125, -105, 405, {}},
                  {"info_pickAxe_amount", 250, -220, 110, {{-390, 110}}},
                  {"info_pickAxe_countDown", 250, -350, 260, {{-435, 180}}},
                  {"info_resourceBar", 250, 150, 110, {{50, 60}}},
                  {"info_emptyTile", 200, -350, 550, {{-180, 550}}},
                  {"info_gemTile", 200, 250, 470, {{80, 470}}}});
    }
};

// Help of the mission overlay. It changes the selected battle while it is open, so opening and
// closing belong together: buildContent() remembers the selection and closeScreenInfo() sets it
// back.
class MissionPopupInfo : public TableInfo {
public:
    static constexpr const char* BATTLE_BUTTON_CLASS = "game.view.overlay.campaign.mission.battleSelection.BattleButton";
    int getRememberedBattle() const { return rememberedBattle; }

protected:
    void buildContent() override {
        category = "battleset";
        if (auto selection = battleSelection()) {
            // Must be read before the next line overwrites the selection with battle 1.
            rememberedBattle = selection->getSelectedBattleId();
            selection->setSelectedBattle(1);
            const auto options = selection->getFirstBattleButtonOptions();
            auto& registry = core::ClassRegistry::instance();
            if (registry.canBuild<platform::DisplayObject, nlohmann::json>(BATTLE_BUTTON_CLASS)) {
                auto button = registry.build<platform::DisplayObject>(BATTLE_BUTTON_CLASS, options);
                if (button) {
                    button->x = centerX() - 320;
                    button->y = 577;
                    button->xScale = button->yScale = 1.2;
                    insert(button);
                }
            }
        }
        auto gold = overlayObject("reward.gold");
        auto xp = overlayObject("reward.xp");
        auto deckEdit = overlayObject("deckEditButton");
        auto infoButton = overlayObject("infoButton");
        // The braced list is complete before the loop begins, so "enemy.level" is looked up before
        // "enemy" is lifted. Missing objects are null and are skipped.
        for (const auto& object : {overlayObject("attackButton"), gold, xp, overlayObject("enemy"), overlayObject("enemy.level"), deckEdit,
                                   overlayObject("difficultySelection.selectedDifficultyText.dropDownButton"), infoButton})
            lift(object);
        addInfoButton(infoButton);
        // Points at a reward's middle, 9 to the left, at a fixed y of 305. An origin at 600, a
        // width of 58 and a centre of 512 give 600 + 29 - 9 - 512 = 108. A missing reward gives a
        // box without an arrow.
        auto arrowTo = [this](const platform::DisplayObjectPtr& reward) -> Arrow {
            if (!reward) return std::nullopt;
            const auto bounds = reward->contentBounds();
            return std::pair{screenOrigin(reward).x + bounds.width() / 2 - 9 - centerX(), 305.0};
        };
        addTexts({{"info_enemyWithLevel", 250, 300, 100, {{300, 165}}}, {"info_difficultyDropDown", 200, 350, 510, {{370, 460}}}});
        // A box takes one arrow, so two boxes share the place 0, 215: this one points at the xp
        // and the next at the gold.
        addInfoText("", 200, 0, 215, arrowTo(xp));
        addInfoText(text("info_rewards"), 200, 0, 215, arrowTo(gold));
        addTexts({{"info_battleButton", 200, -45, 660, {{-210, 660}}}, {"info_attackButton", 200, 0, 530, {{0, 460}}}});
        // Unlike the fixed texts above, this one appears only when the overlay has a deck edit
        // button.
        if (deckEdit) addInfoText(text("info_deckChangeButton"), 250, -300, 350, {{-220, 430}});
    }

    void closeScreenInfo() override {
        // The base returns silently when already closed; without this check a second call would
        // set the old battle over a newer choice.
        if (!isOpen()) return;
        ScreenInfoAbstract::closeScreenInfo();
        // Runs after the base has restored the screen. Both callers in the base hold a locked
        // pointer to the overlay, so its members can still be read here. If the selection has
        // gone, nothing is set.
        if (auto selection = battleSelection()) selection->setSelectedBattle(rememberedBattle);
    }

private:
    // Null when the overlay publishes no such object or it lacks the interface. The pointer is
    // borrowed, so it is looked up for each use and not stored.
    BattleSelectionAccess* battleSelection() const {
        return dynamic_cast<BattleSelectionAccess*>(overlayObject("battleSelection").get());
    }
    // Starts at 1, the battle that the help itself selects.
    int rememberedBattle = 1;
};

// Registers a class under its own name, so MineInfo becomes
// "game.view.component.screenInfo.MineInfo". Renaming a class therefore changes the path it is
// built by, and a new help class needs its own line below. The builder takes no arguments and
// returns the base type.
#define ORV_REGISTER_SCREEN_INFO(CLASS)                                                                         \
    ORV_REGISTER_CLASS("game.view.component.screenInfo." #CLASS, ScreenInfoAbstract,                          \
                       []() -> std::shared_ptr<ScreenInfoAbstract> { return tutorial::TutorialOverlay::create<CLASS>(); })
ORV_REGISTER_SCREEN_INFO(CardUpgradeInfo);
ORV_REGISTER_SCREEN_INFO(CardUpgradeOverlayInfo);
ORV_REGISTER_SCREEN_INFO(CombatInfo);
ORV_REGISTER_SCREEN_INFO(DeckBuildingInfo);
ORV_REGISTER_SCREEN_INFO(DeckEditInfo);
ORV_REGISTER_SCREEN_INFO(LibraryInfo);
ORV_REGISTER_SCREEN_INFO(MineInfo);
ORV_REGISTER_SCREEN_INFO(MissionPopupInfo);

}  // namespace game::view::component::screenInfo
