// Every screen of the development list "dev.screens", opened over the devserver's state at 1365 by
// 768 and at 1024 by 768, and the combat screen in play against the devserver's opponent: no text, number or button covers another one it does not belong to, and
// none lies partly outside the design area, but for the intended overlaps listed below. The
// development build's performance meter is there on each, in the same fixed box. The findings of
// each width are written to build/overlaps/<width>.txt.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <algorithm>
#include <fstream>
#include <vector>

#include "core/application/view/Manager.h"
#include "game/Application.h"
#include "game/view/scene/dev/Overlaps.h"
#include "game/view/scene/dev/Screens.h"
#include "platform/display/Display.h"
#include "platform/display/Text.h"
#include "game/model/Combat.h"
#include "game/view/component/combat/battlefield/Abstract.h"
#include "game/model/Inventory.h"
#include "game/model/inventory/Cards.h"
#include "game/model/inventory/Decks.h"
#include "game/controller/Shop.h"
#include "game/view/element/card/Support.h"
#include "game/view/overlay/general/Callback.h"
#include "core/helper/stringHelper.h"
#include "support/ClientRoad.h"
#include "support/CombatClientRoad.h"
#include "support/CombatTouch.h"
#include "support/GlContext.h"
#include "tools/PerformanceMeter.h"

namespace {

using game::view::scene::dev::OverlapFinding;
using game::view::scene::dev::Screens;

struct Intended {
    const char* screen;  // an entry label of the list, or "" for every screen
    const char* first;   // parts of the two labels, in either order ("" matches anything)
    const char* second;
};

// Overlaps the screens mean to draw.
const std::vector<Intended> INTENDED = {
    // The list opens the hero selection without the deck manager's params; coming from the deck
    // manager, the screen hides its navigation bar, which the continue button then stands over.
    {"scene scrollListVertical.heroSelection", "\"Continue\"", "button.Navigation"},
    // The "new" banner lies over the big card's top-right corner, where its level badge and, on
    // owned cards, its deck limit stand.
    {"", "badge card.big.Banner", "badge card.big.front.Level"},
    {"", "badge card.big.Banner", "badge card.big.front.MaxInDeck"},
    // The big card's deck limit stands just under its level badge, their pictures touching.
    {"", "badge card.big.front.MaxInDeck", "badge card.big.front.Level"},
};

const char* const COMBAT_SCREEN = "combat in play";

bool intended(const std::string& screen, const OverlapFinding& f) {
    for (const auto& i : INTENDED) {
        if (*i.screen && screen != i.screen) continue;
        auto has = [](const std::string& label, const char* part) { return label.find(part) != std::string::npos; };
        if ((has(f.first, i.first) && has(f.second, i.second)) || (has(f.first, i.second) && has(f.second, i.first))) return true;
    }
    return false;
}

// The performance meter among the items seen: present, in one box on every screen.
struct MeterSeen {
    std::optional<platform::Bounds> box;
    std::vector<std::string> faults;

    void check(const std::string& screen, const std::vector<game::view::scene::dev::OverlapItem>& items,
               const std::shared_ptr<tools::PerformanceMeter>& meter) {
        if (!meter) {
            faults.push_back(screen + ": no performance meter in the development build");
            return;
        }
        auto it = std::find_if(items.begin(), items.end(), [&](const auto& i) { return i.object == meter->view(); });
        if (it == items.end()) {
            faults.push_back(screen + ": the performance meter is not seen");
            return;
        }
        if (it->label.find("FPS") == std::string::npos) faults.push_back(screen + ": the meter shows no figures: " + it->label);
        if (!box) box = it->box;
        else if (std::abs(box->xMin - it->box.xMin) > 0.01 || std::abs(box->xMax - it->box.xMax) > 0.01 ||
                 std::abs(box->yMin - it->box.yMin) > 0.01 || std::abs(box->yMax - it->box.yMax) > 0.01)
            faults.push_back(screen + ": the meter's box moved with its figures");
    }
    // The widest figures the meter can show (a sanitizer build holds gigabytes) keep to the box:
    // no line wraps and the box seen stays where it was.
    void widest(const platform::Display& display, const std::shared_ptr<tools::PerformanceMeter>& meter) {
        if (!meter || !box) return;
        const std::uint64_t bytes = 99999ull * 1024 * 1024;
        meter->text()->setText(tools::PerformanceMeter::reading(999, bytes, bytes));
        const auto items = game::view::scene::dev::overlapItems(display.stage(), display.contentWidth(), display.contentHeight());
        const auto* seen = [&]() -> const game::view::scene::dev::OverlapItem* {
            for (const auto& i : items)
                if (i.object == meter->view()) return &i;
            return nullptr;
        }();
        if (!seen) faults.push_back("the meter with its widest figures is not seen");
        else if (std::abs(seen->box.xMin - box->xMin) > 0.01 || std::abs(seen->box.yMin - box->yMin) > 0.01)
            faults.push_back("the meter's box moved with its widest figures");
        if (meter->text()->measuredWidth() > meter->text()->width() + 0.5 || meter->text()->measuredHeight() > meter->text()->height() + 0.5)
            faults.push_back("the widest figures do not fit the meter's box: " + meter->text()->text());
    }
    std::string all() const {
        std::string out;
        for (const auto& f : faults) out += "\n  " + f;
        return out;
    }
};

class ScreenOverlap : public testsupport::ClientRoad, public ::testing::WithParamInterface<int> {
protected:
    ScreenOverlap() : ClientRoad("overlap") {
        drawn = true;
        windowWidth = GetParam();
    }
    void SetUp() override {
        ClientRoad::SetUp();
        config.startScene = Screens::SCENE_NAME;
        writeIdentifier("device-o");
        startServer();
        server->lobby().addAccount("device-o", {{8, "Bea", "de", "w1"}});
        try {
            startClient();
        } catch (const std::exception& e) {
            ORV_NO_GL_CONTEXT(e.what());
        }
        ASSERT_TRUE(pumpUntil([&] { return game() && game()->initialized && scene() == "game.dev.screens"; }, 8000, 10)) << scene();
    }
    std::shared_ptr<game::Application> game() const { return std::static_pointer_cast<game::Application>(core::gameApplication()); }
};

TEST_P(ScreenOverlap, NoScreenDrawsOneTextOrButtonOverAnotherOrPastTheDesignArea) {
    auto list = std::dynamic_pointer_cast<Screens>(game()->view->getScene(Screens::SCENE_NAME));
    ASSERT_NE(list, nullptr);
    const auto& display = engine->display();
    EXPECT_NEAR(display.contentWidth(), GetParam(), 1);
    const std::string dir = std::string(ORV_BINARY_DIR) + "/overlaps/";
    std::filesystem::create_directories(dir);
    std::ofstream record(dir + std::to_string(GetParam()) + ".txt");
    std::vector<std::string> faults;
    MeterSeen meter;
    for (const auto& entry : list->entries()) {
        try {
            list->open(entry);
            engine->runtime().advance(1500);
            std::string ignored;
            engine->saveScreenshot(dir + std::to_string(GetParam()) + "-" + entry.name + ".png", &ignored);
            const auto items = game::view::scene::dev::overlapItems(display.stage(), display.contentWidth(), display.contentHeight());
            for (const auto& i : items)
                record << entry.label() << ": seen: " << i.label << " at " << i.box.xMin << "," << i.box.yMin << " - " << i.box.xMax << ","
                       << i.box.yMax << "\n";
            meter.check(entry.label(), items, startup->performanceMeter());
            for (const auto& f : game::view::scene::dev::findOverlaps(display.stage(), display.contentWidth(), display.contentHeight())) {
                const bool meant = intended(entry.label(), f);
                record << entry.label() << ": " << f.describe() << (meant ? " (intended)" : "") << "\n";
                if (!meant) faults.push_back(entry.label() + ": " + f.describe());
            }
            if (entry.kind == Screens::Entry::Kind::Scene) game()->view->redirect(Screens::SCENE_NAME, {.time = 0});
            else game()->view->hideOverlay({.time = 0});
        } catch (const std::exception& e) {
            ADD_FAILURE() << entry.label() << ": " << e.what();
        }
        engine->runtime().advance(300);
    }
    std::string all;
    for (const auto& f : faults) all += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " overlaps at " << GetParam() << " wide:" << all;
    meter.widest(display, startup->performanceMeter());
    EXPECT_TRUE(meter.faults.empty()) << meter.all();
}

// The owned card with the longest catalogue name, in the big card of the card detail (beside its
// level badge) and of the booster reveal of a new card (beside the "new" banner too).
TEST_P(ScreenOverlap, TheLongestCardNameStandsClearOfTheLevelBadgeAndTheNewBanner) {
    auto inventory = game()->getModel<game::model::Inventory>("inventory");
    ASSERT_TRUE(inventory && inventory->cards);
    std::shared_ptr<game::model::card::Inventory> card;
    std::string name;
    const auto& list = inventory->cards->list;
    for (int i = 1; i <= list.getCount(); ++i)
        if (auto c = list.getByIndex(i).value_or(nullptr)) {
            const auto n = game::view::element::card::translate("cardName", core::helper::stringHelper::fillZero(c->id));
            if (!card || n.size() > name.size()) card = c, name = n;
        }
    ASSERT_TRUE(card);
    ASSERT_GE(name.size(), 14u) << name;
    const auto& display = engine->display();
    const double width = display.contentWidth(), height = display.contentHeight();
    auto examine = [&](const std::string& screen, bool banner) {
        saveShot("overlaps", std::to_string(GetParam()) + "-longest-name-" + screen.substr(screen.find(' ') + 1));
        const auto items = game::view::scene::dev::overlapItems(display.stage(), width, height);
        auto seen = [&](const std::string& label) {
            return std::any_of(items.begin(), items.end(), [&](const auto& i) { return i.label.rfind(label, 0) == 0; });
        };
        EXPECT_TRUE(seen("text \"" + name + "\"")) << screen << ": the name was not seen";
        EXPECT_TRUE(seen("badge card.big.front.Level")) << screen << ": the level badge was not seen";
        EXPECT_EQ(seen("badge card.big.Banner"), banner) << screen;
        for (const auto& f : game::view::scene::dev::findOverlaps(display.stage(), width, height))
            if (!intended(screen, f)) ADD_FAILURE() << screen << " at " << GetParam() << " wide: " << f.describe();
    };

    core::application::layer::OverlayOptions detail{.time = 0};
    detail.params = {{"model", game::view::element::card::modelRef(card)}, {"startX", width / 2}, {"startY", height / 2}};
    game()->view->showOverlay("card.Detail", detail);
    engine->runtime().advance(1500);
    examine("overlay card.Detail", false);
    game()->view->hideOverlay({.time = 0});
    engine->runtime().advance(300);

    // As the booster opening shows a drawn card the player did not own: flipped, moved to the
    // centre, then shown with the banner.
    const game::controller::BoosterCardInfo info{card, nullptr, nullptr, "added"};
    core::application::layer::OverlayOptions reveal;
    reveal.params = {{"index", 2}, {"startX", width / 2 - 112}, {"startY", 200}, {"startScale", 0.5}};
    reveal.params["info"] = game::view::overlay::general::typedCallbackParam(
        std::function<game::controller::BoosterCardInfo()>([info] { return info; }));
    game()->view->showOverlay("booster.RevealCard", reveal);
    engine->runtime().advance(4000);
    examine("overlay booster.RevealCard", true);
}

INSTANTIATE_TEST_SUITE_P(Widths, ScreenOverlap, ::testing::Values(1365, 1024));

// The combat screen once the opening is over and the own turn has come: hands dealt, fields, the
// avatars with their badges, the spell bars and the turn buttons.
class CombatOverlap : public testsupport::CombatClientRoad, public ::testing::WithParamInterface<int> {
protected:
    CombatOverlap() : CombatClientRoad("overlap-combat", "device-oc") {
        drawn = true;
        windowWidth = GetParam();
    }
};

TEST_P(CombatOverlap, TheCombatScreenInPlayDrawsNoTextOrButtonOverAnotherOrPastTheDesignArea) {
    try {
        startClient();
    } catch (const std::exception& e) {
        ORV_NO_GL_CONTEXT(e.what());
    }
    ASSERT_TRUE(pumpUntil([&] { return game() && game()->initialized && scene() == "game.city"; })) << scene();
    auto deckId = game()->getModel<game::model::Inventory>("inventory")->decks->getSelectedDeckId("pve");
    ASSERT_TRUE(deckId);
    combat()->startPveCampaign(*deckId, 1, 1, "easy");
    ASSERT_TRUE(pumpUntil([&] { return scene() == "game.combat"; }));
    auto view = combatScene();
    ASSERT_TRUE(view);
    ASSERT_TRUE(pumpUntil([&] { return view->isOpened() && combat()->isOwnTurn() && idle(); }, 60000, 30));
    // A card dragged from the hand onto the own field beside the avatar.
    auto own = std::dynamic_pointer_cast<game::view::component::combat::Character>(view->getCharacter(1));
    ASSERT_TRUE(own);
    auto& model = game::model::Combat::instance();
    int slot = 1;
    while (slot <= 3 && !combat()->canPlayCard(slot)) ++slot;
    ASSERT_LE(slot, 3) << "no playable card in the first hand";
    testsupport::dragHandCard(*engine, *own, slot, 3);
    ASSERT_TRUE(pumpUntil([&] { return model.self->battlefieldArea.cards.getByIndex(3) && idle(); }, 20000, 10));
    // The turn banner, the landing and the hand's refill settle.
    for (int i = 0; i < 40; ++i) engine->runtime().advance(50);
    const auto& display = engine->display();
    ASSERT_NEAR(display.contentWidth(), GetParam(), 1);
    const std::string dir = std::string(ORV_BINARY_DIR) + "/overlaps/";
    std::filesystem::create_directories(dir);
    std::string ignored;
    engine->saveScreenshot(dir + std::to_string(GetParam()) + "-combat-in-play.png", &ignored);
    std::ofstream record(dir + std::to_string(GetParam()) + "-combat.txt");
    std::string all;
    int faults = 0;
    const auto items = game::view::scene::dev::overlapItems(display.stage(), display.contentWidth(), display.contentHeight());
    for (const auto& i : items)
        record << "seen: " << i.label << " at " << i.box.xMin << "," << i.box.yMin << " - " << i.box.xMax << "," << i.box.yMax << "\n";
    for (const auto& f : game::view::scene::dev::findOverlaps(display.stage(), display.contentWidth(), display.contentHeight())) {
        const bool meant = intended(COMBAT_SCREEN, f);
        record << COMBAT_SCREEN << ": " << f.describe() << (meant ? " (intended)" : "") << "\n";
        if (!meant) {
            ++faults;
            all += "\n  " + f.describe();
        }
    }
    EXPECT_EQ(faults, 0) << "combat in play at " << GetParam() << " wide:" << all;
    // The check saw the screen in play, not an empty frame.
    auto seenUnder = [&](const platform::DisplayObject* parent) {
        return std::count_if(items.begin(), items.end(), [&](const auto& i) {
            return std::find(i.ancestors.begin(), i.ancestors.end(), parent) != i.ancestors.end();
        });
    };
    EXPECT_GT(items.size(), 20u);
    MeterSeen meter;
    meter.check(COMBAT_SCREEN, items, startup->performanceMeter());
    EXPECT_TRUE(meter.faults.empty()) << meter.all();
    auto area = std::dynamic_pointer_cast<game::view::component::combat::battlefield::Abstract>(own->battlefieldArea());
    ASSERT_TRUE(area && area->cardView(3));
    EXPECT_GT(seenUnder(area->cardView(3).get()), 0) << "the played card's badges were seen";
}

INSTANTIATE_TEST_SUITE_P(Widths, CombatOverlap, ::testing::Values(1365, 1024));

}  // namespace
