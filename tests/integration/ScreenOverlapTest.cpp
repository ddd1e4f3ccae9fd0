// Every screen of the development list "dev.screens", opened over the devserver's state at 1365 by
// 768 and at 1024 by 768, and the combat screen in play against the devserver's opponent: no text, number or button covers another one it does not belong to, and
// none lies partly outside the design area, but for the intended overlaps listed below. The
// findings of each width are written to build/overlaps/<width>.txt.
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <vector>

#include "core/application/view/Manager.h"
#include "game/Application.h"
#include "game/view/scene/dev/Overlaps.h"
#include "game/view/scene/dev/Screens.h"
#include "platform/display/Text.h"
#include "game/model/Combat.h"
#include "game/view/component/combat/battlefield/Abstract.h"
#include "game/model/Inventory.h"
#include "game/model/inventory/Decks.h"
#include "support/ClientRoad.h"
#include "support/CombatClientRoad.h"
#include "support/CombatTouch.h"
#include "support/GlContext.h"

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
    for (const auto& entry : list->entries()) {
        try {
            list->open(entry);
            engine->runtime().advance(1500);
            std::string ignored;
            engine->saveScreenshot(dir + std::to_string(GetParam()) + "-" + entry.name + ".png", &ignored);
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
    auto area = std::dynamic_pointer_cast<game::view::component::combat::battlefield::Abstract>(own->battlefieldArea());
    ASSERT_TRUE(area && area->cardView(3));
    EXPECT_GT(seenUnder(area->cardView(3).get()), 0) << "the played card's badges were seen";
}

INSTANTIATE_TEST_SUITE_P(Widths, CombatOverlap, ::testing::Values(1365, 1024));

}  // namespace
