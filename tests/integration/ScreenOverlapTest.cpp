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
    // The client from its start to a campaign combat against the devserver, opened and at the own turn.
    void openCombatAtOwnTurn(std::shared_ptr<game::view::scene::Combat>& view) {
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
        view = combatScene();
        ASSERT_TRUE(view);
        ASSERT_TRUE(pumpUntil([&] { return view->isOpened() && combat()->isOwnTurn() && idle(); }, 60000, 30));
    }
};

TEST_P(CombatOverlap, TheCombatScreenInPlayDrawsNoTextOrButtonOverAnotherOrPastTheDesignArea) {
    std::shared_ptr<game::view::scene::Combat> view;
    openCombatAtOwnTurn(view);
    if (::testing::Test::HasFatalFailure() || ::testing::Test::IsSkipped()) return;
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
// ---- Masked lists: rows fade out towards the list's bottom end ----

#include <SDL_image.h>

#include <cmath>
#include <cstring>
#include <set>

#include "GameWorld.h"
#include "core/widget/ScrollListVertical.h"
#include "game/view/component/achievements/overview/page/List.h"

namespace {

using core::widget::ScrollListScroller;

// A drawn frame read back, in points (the window is as large as the design area).
struct Frame {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgb;
    const std::uint8_t* at(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * w + x) * 3]; }
};

Frame grab(platform::Engine& engine, const std::string& png) {
    Frame f;
    std::string error;
    // The first capture after new text textures can miss them; the second shows the frame.
    if (!engine.saveScreenshot(png, &error) || !engine.saveScreenshot(png, &error)) {
        ADD_FAILURE() << error;
        return f;
    }
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded) {
        ADD_FAILURE() << "cannot read " << png;
        return f;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(loaded);
    f.w = s->w;
    f.h = s->h;
    f.rgb.resize(static_cast<std::size_t>(f.w) * f.h * 3);
    for (int y = 0; y < f.h; ++y) std::memcpy(&f.rgb[static_cast<std::size_t>(y) * f.w * 3], static_cast<std::uint8_t*>(s->pixels) + y * s->pitch, f.w * 3);
    SDL_FreeSurface(s);
    return f;
}

bool shownOnStage(const platform::DisplayObject& o) {
    for (const platform::DisplayObject* p = &o; p; p = p->parent().get())
        if (!p->isVisible || p->alpha <= 0) return false;
    return true;
}

void findMaskedLists(const platform::DisplayObjectPtr& o, std::vector<std::shared_ptr<ScrollListScroller>>& out) {
    if (auto list = std::dynamic_pointer_cast<ScrollListScroller>(o); list && list->hasMask() && shownOnStage(*list)) {
        out.push_back(list);
        return;
    }
    if (auto g = std::dynamic_pointer_cast<platform::Group>(o))
        for (const auto& c : g->children()) findMaskedLists(c, out);
}

// The rows of a list: the grid rows, or the entries of the achievements page.
std::vector<platform::DisplayObjectPtr> rowsOf(const ScrollListScroller& list) {
    if (auto grid = dynamic_cast<const core::widget::ScrollListVertical*>(&list)) {
        const auto& rows = grid->getRows();
        return {rows.begin(), rows.end()};
    }
    if (auto page = dynamic_cast<const game::view::component::achievements::overview::page::List*>(&list)) return page->entries();
    return {};
}

// The screen box of what a group holds, not clipped by the list.
platform::Bounds screenBox(const platform::DisplayObjectPtr& o) {
    platform::Bounds out;
    auto g = std::dynamic_pointer_cast<platform::Group>(o);
    const auto local = g ? g->childrenBounds() : platform::Bounds{0, 0, o->width(), o->height(), false};
    if (local.empty) return out;
    for (auto [x, y] : {std::pair{local.xMin, local.yMin}, {local.xMax, local.yMin}, {local.xMin, local.yMax}, {local.xMax, local.yMax}}) {
        const auto p = o->localToContent(x, y);
        out.add(p.x, p.y);
    }
    return out;
}

// How strongly the list draws each line above its end: strength[k] for the line k points above
// the end (k from 1), from three frames of the same moment: as shown, without the list and
// without its mask. Per column the drawn pixel is projected onto the way from the background to
// the unmasked row; columns where the row hardly differs from what lies behind it do not count,
// and the median of the others stands for the line, so that edges and anti-aliasing do not.
// NaN where too few columns count.
std::vector<double> lineStrengths(const Frame& shown, const Frame& hidden, const Frame& unmasked, const platform::Bounds& list, int lines) {
    std::vector<double> strength(lines + 1, std::nan(""));
    const int end = static_cast<int>(std::lround(list.yMax));
    const int x0 = static_cast<int>(std::ceil(list.xMin)) + 4, x1 = static_cast<int>(std::floor(list.xMax)) - 4;
    for (int k = 1; k <= lines; ++k) {
        const int y = end - k;
        if (y < 0 || y >= shown.h) continue;
        std::vector<double> ratios;
        for (int x = std::max(0, x0); x < std::min(x1, shown.w); x += 3) {
            const auto *a = shown.at(x, y), *b = hidden.at(x, y), *c = unmasked.at(x, y);
            double dot = 0, full = 0;
            for (int i = 0; i < 3; ++i) {
                const double row = double(c[i]) - b[i];
                dot += (double(a[i]) - b[i]) * row;
                full += row * row;
            }
            if (full < 60.0 * 60.0) continue;
            ratios.push_back(std::clamp(dot / full, 0.0, 1.2));
        }
        if (ratios.size() < 8) continue;
        std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
        strength[k] = ratios[ratios.size() / 2];
    }
    return strength;
}

constexpr int FULL_ABOVE = 50;           // lines above the end at which rows show at full strength
constexpr double FULL = 0.9, FADED = 0.2, MAX_STEP = 0.5;
constexpr int MIN_FADE = 5;

// What is wrong with a list's fade; empty when it fades as it should.
std::string fadeFault(const std::vector<double>& s) {
    auto known = [&](int k) { return k < static_cast<int>(s.size()) && !std::isnan(s[k]); };
    std::string out;
    char buf[160];
    // Full strength about 50 points above the end.
    int full = 0;
    for (int k = FULL_ABOVE - 5; k <= FULL_ABOVE + 5 && !full; ++k)
        if (known(k) && s[k] >= FULL) full = k;
    if (!full) out += " not at full strength around 50 points above the end;";
    int end = 0;
    for (int k = 1; k <= 3 && !end; ++k)
        if (known(k)) end = k;
    if (!end) out += " the row is not drawn at the end;";
    else if (s[end] >= FADED) {
        std::snprintf(buf, sizeof buf, " %.2f strong %d point(s) above the end;", s[end], end);
        out += buf;
    }
    if (full && end) {
        int low = 0;
        for (int k = full - 1; k >= 1 && !low; --k)
            if (known(k) && s[k] <= FADED) low = k;
        if (low && full - low < MIN_FADE) {
            std::snprintf(buf, sizeof buf, " fades from full to faint within %d point(s);", full - low);
            out += buf;
        }
    }
    int last = 0;
    for (int k = 1; k <= FULL_ABOVE + 5; ++k) {
        if (!known(k)) continue;
        if (last && k - last <= 2 && std::abs(s[k] - s[last]) > MAX_STEP) {
            std::snprintf(buf, sizeof buf, " a step from %.2f to %.2f at %d points above the end;", s[k], s[last], last);
            out += buf;
        }
        last = k;
    }
    return out;
}

std::string describe(const std::vector<double>& s) {
    std::string out;
    char buf[32];
    for (int k = 1; k < static_cast<int>(s.size()); ++k) {
        std::snprintf(buf, sizeof buf, "%s%d:%.2f", k == 1 ? "" : " ", k, s[k]);
        out += buf;
    }
    return out;
}

}  // namespace

// Every masked list on the screens of the list, scrolled (through the list's own scrolling, to an
// exact position) until a row straddles its bottom end: the row fades out line by line towards
// the end instead of being cut there.
TEST_P(ScreenOverlap, RowsFadeOutSmoothlyAtTheBottomEndOfEveryMaskedList) {
    // A player with 16 heroes, whose hero lists scroll (they are locked up to 5 and 10 heroes).
    server->gameWorld().edit([](nlohmann::json& s) {
        auto& heroes = s["heroes"]["heroes"];
        const nlohmann::json first = heroes.at(0);
        for (int id = static_cast<int>(heroes.size()) + 1; id <= 16; ++id) {
            auto hero = first;
            hero["heroId"] = id;
            heroes.push_back(hero);
        }
    });
    stopClient();
    startClient();
    ASSERT_TRUE(pumpUntil([&] { return game() && game()->initialized && scene() == "game.dev.screens"; }, 8000, 10)) << scene();
    auto list = std::dynamic_pointer_cast<Screens>(game()->view->getScene(Screens::SCENE_NAME));
    ASSERT_NE(list, nullptr);
    const std::string dir = std::string(ORV_BINARY_DIR) + "/list-fades/";
    std::filesystem::create_directories(dir);
    std::ofstream record(dir + std::to_string(GetParam()) + ".txt");
    int measured = 0;
    bool offsetMaskChecked = false;
    std::set<std::string> screensWithLists;
    for (const auto& entry : list->entries()) {
        SCOPED_TRACE(entry.label());
        list->open(entry);
        settle(1200);
        std::vector<std::shared_ptr<ScrollListScroller>> lists;
        findMaskedLists(engine->display().stage(), lists);
        int index = 0;
        for (const auto& masked : lists) {
            const std::string name = entry.name + "-" + std::to_string(++index);
            const auto box = masked->contentBounds();
            const double end = box.yMax;
            // The row to bring across the end: its top 100 points above it (or its middle on the
            // end for a shorter row), within the list's scrolling range.
            bool placed = false;
            for (const auto& row : rowsOf(*masked)) {
                const auto b = screenBox(row);
                if (b.empty || b.height() < 40) continue;
                const double shift = (b.height() >= 160 ? end - 100 : end - b.height() / 2) - b.yMin;
                const double target = masked->getContentPosition().y + shift;
                if (target > 0 || target < masked->minContentY()) continue;
                masked->scrollToPosition(target, 0);
                settle(600);  // the rows near the new position load, one item a frame
                const auto now = screenBox(row);
                if (now.yMin <= end - 40 && now.yMax >= end + 1) {
                    placed = true;
                    break;
                }
            }
            record << entry.label() << " list " << index << " at " << box.xMin << "," << box.yMin << " - " << box.xMax << ","
                   << box.yMax << ": ";
            if (!placed) {
                record << "no row can straddle its end\n";
                continue;
            }
            screensWithLists.insert(entry.name);
            masked->invalidateContent();
            const Frame shown = grab(*engine, dir + std::to_string(GetParam()) + "-" + name + ".png");
            masked->isVisible = false;
            masked->invalidateContent();
            const Frame hidden = grab(*engine, dir + std::to_string(GetParam()) + "-" + name + "-hidden.png");
            masked->isVisible = true;
            masked->invalidateContent();
            std::optional<Frame> offset;
            if (!offsetMaskChecked) {
                // The measure tells a mask placed half a list too low.
                masked->maskY += masked->viewHeight() / 2;
                masked->invalidateContent();
                offset = grab(*engine, dir + std::to_string(GetParam()) + "-" + name + "-offset.png");
                masked->maskY -= masked->viewHeight() / 2;
            }
            masked->clearMask();
            const Frame unmasked = grab(*engine, dir + std::to_string(GetParam()) + "-" + name + "-unmasked.png");
            ASSERT_FALSE(shown.rgb.empty() || hidden.rgb.empty() || unmasked.rgb.empty());
            const auto strength = lineStrengths(shown, hidden, unmasked, box, 70);
            const auto fault = fadeFault(strength);
            record << (fault.empty() ? "fades" : fault) << "\n  " << describe(strength) << "\n";
            EXPECT_EQ(fault, "") << "list " << index << " ending at " << end << ": " << describe(strength);
            if (offset) {
                offsetMaskChecked = true;
                EXPECT_NE(fadeFault(lineStrengths(*offset, hidden, unmasked, box, 70)), "") << "a mask half a list too low passes";
            }
            ++measured;
        }
        if (entry.kind == Screens::Entry::Kind::Scene) game()->view->redirect(Screens::SCENE_NAME, {.time = 0});
        else game()->view->hideOverlay({.time = 0});
        settle(300);
    }
    // The lists of the collection screens were all measured.
    for (const char* screen : {"scrollListVertical.card.upgrade", "deckmanager.cardSelection", "library", "scrollListVertical.heroSelection"})
        EXPECT_TRUE(screensWithLists.count(screen)) << screen << " showed no masked list with a row across its end";
    EXPECT_TRUE(offsetMaskChecked);
    EXPECT_GE(measured, 4);
}

// ---- The hand cards' badges keep a margin from the design area's edges ----

#include "game/view/component/combat/hand/Self.h"
#include "game/view/component/combat/hand/card/SelfCompact.h"
#include "game/view/element/card/compact/Front.h"
#include "platform/display/Snapshot.h"

#include <cstdio>

namespace {

// A stage point drawn inside a snapshot, where the snapshot's distorted quad puts it on screen.
platform::Point throughSnapshot(const platform::Snapshot& snapshot, platform::Point stage) {
    const auto p = snapshot.contentFrame().inverse().apply(stage.x, stage.y);
    const double w = snapshot.width(), h = snapshot.height(), s = p.x / w, t = p.y / h;
    const auto quad = snapshot.boxQuad(snapshot.worldMatrix(), w, h, {1, 1, 1, 1}, {0, 0, 1, 1}, {s, t, s, t});
    return {quad[0].x, quad[0].y};
}

// The screen box of every drawn part under `o` (its leaves that are seen), mapped through the
// snapshot that draws them when there is one.
void drawnBox(const platform::DisplayObjectPtr& o, const platform::Snapshot* snapshot, double alpha, platform::Bounds& out) {
    if (!o || !o->isVisible) return;
    alpha *= o->alpha;
    if (alpha <= 0.01) return;
    if (auto g = std::dynamic_pointer_cast<platform::Group>(o)) {
        for (const auto& c : g->children()) drawnBox(c, snapshot, alpha, out);
        return;
    }
    const auto b = o->contentBounds();
    if (b.empty || b.width() <= 0 || b.height() <= 0) return;
    for (auto [x, y] : {std::pair{b.xMin, b.yMin}, {b.xMax, b.yMin}, {b.xMin, b.yMax}, {b.xMax, b.yMax}}) {
        const auto p = snapshot ? throughSnapshot(*snapshot, {x, y}) : platform::Point{x, y};
        out.add(p.x, p.y);
    }
}

}  // namespace

// The player's hand in play at the start of the own turn: every badge of every hand card (mana,
// damage, health, level, ...) as drawn, through the card's tilt or flip, lies 5 points or more
// inside every edge of the design area.
TEST_P(CombatOverlap, EveryHandCardsBadgesLieInsideTheDesignAreaWithAMargin) {
    constexpr double MARGIN = 5;
    std::shared_ptr<game::view::scene::Combat> view;
    openCombatAtOwnTurn(view);
    if (::testing::Test::HasFatalFailure() || ::testing::Test::IsSkipped()) return;
    for (int i = 0; i < 20; ++i) engine->runtime().advance(50);
    const auto& display = engine->display();
    const double width = display.contentWidth(), height = display.contentHeight();
    ASSERT_NEAR(width, GetParam(), 1);
    const std::string dir = std::string(ORV_BINARY_DIR) + "/overlaps/";
    std::filesystem::create_directories(dir);
    std::string ignored;
    engine->saveScreenshot(dir + std::to_string(GetParam()) + "-combat-hand.png", &ignored);
    auto own = std::dynamic_pointer_cast<game::view::component::combat::Character>(view->getCharacter(1));
    ASSERT_TRUE(own);
    auto hand = std::dynamic_pointer_cast<game::view::component::combat::hand::Self>(own->getHand());
    ASSERT_TRUE(hand);
    // The badges seen and those closer than the margin to an edge.
    double lowest = 0;
    auto check = [&](int& badges) {
        std::vector<std::string> faults;
        badges = 0;
        for (int slot = 1; slot <= 3; ++slot) {
            auto card = hand->getSelfCard(slot);
            auto front = card ? card->compactFront() : nullptr;
            if (!front) {
                faults.push_back("no card in slot " + std::to_string(slot));
                continue;
            }
            const platform::Snapshot* snapshot = front->isSnapshot() ? front->snapshot().get() : nullptr;
            for (const char* kind : {"mana", "damage", "health", "armor", "thorns", "level"}) {
                auto badge = front->badge(kind);
                platform::Bounds b;
                if (badge) drawnBox(badge, snapshot, card->alpha, b);
                if (b.empty) continue;
                ++badges;
                lowest = std::max(lowest, b.yMax);
                if (b.xMin < MARGIN || b.yMin < MARGIN || b.xMax > width - MARGIN || b.yMax > height - MARGIN) {
                    char text[160];
                    std::snprintf(text, sizeof text, "slot %d %s badge at (%.1f, %.1f)-(%.1f, %.1f)", slot, kind, b.xMin, b.yMin, b.xMax, b.yMax);
                    faults.push_back(text);
                }
            }
        }
        return faults;
    };
    int badges = 0;
    const auto faults = check(badges);
    std::string all;
    for (const auto& f : faults) all += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << "on " << width << " x " << height << ":" << all;
    EXPECT_GE(badges, 9) << "mana, damage and health of three cards at least";
    // The check sees a hand standing 2 points lower than the margin allows.
    const double lower = height - MARGIN - lowest + 2;
    hand->y += lower;
    int lowered = 0;
    EXPECT_FALSE(check(lowered).empty()) << "a hand " << lower << " points lower passes";
    hand->y -= lower;
}
