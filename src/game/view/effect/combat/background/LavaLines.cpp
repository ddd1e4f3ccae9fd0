/*
 * Builds the pegs and the main line of the combat background and drives their animated masks.
 * create() places everything and starts the pegs' looping pictures, run() starts the main line's
 * sprite with its sound, and showActive() plays the peg masks forwards or in reverse as the side
 * changes. The first_ flag carries over between calls, because the first one has no earlier row to
 * undo.
 */
#include "game/view/effect/combat/background/LavaLines.h"

#include "core/animator/AudioController.h"
#include "game/view/effect/Registry.h"

namespace game::view::effect::combat::background {

namespace {
constexpr double PEG_X = 362, PEG_STEP = 165, UPPER_Y = 154, LOWER_Y = 322, MAIN_X = 172, MAIN_Y = 310;

void play(const std::string& sound) {
    if (auto audio = core::animator::AudioController::current()) audio->playSound(sound, {});
}
}  // namespace

// Within a row the masks count down from left to right: peg 5, leftmost in the upper row, takes
// mask 8 and peg 8 takes mask 5. A number outside 1 to 8 gets mask 1 instead of reading past the
// table.
int LavaLines::maskNumber(int peg) {
    static const int map[] = {4, 3, 2, 1, 8, 7, 6, 5};
    return peg >= 1 && peg <= 8 ? map[peg - 1] : 1;
}

std::shared_ptr<LavaLines> LavaLines::create() {
    auto l = platform::makeDisplayObject<LavaLines>();
    auto peg = [&](int number, int column, double y) {
        auto s = Sprite::create("combat.background.lavaline.zapfen_bg", {{"count", 50}, {"time", 2000}, {"loopCount", 0}}, 1, "jpg");
        s->setAnimatedMask("combat.background.lavaline.zapfen_" + std::to_string(maskNumber(number)), MASK_FRAMES, 1);
        // Column 0 stands at x 362 and column 3 at 362 + 3 * 165 = 857.
        s->x = PEG_X + column * PEG_STEP;
        s->y = y;
        l->insert(s);
        s->run(nullptr, true);
        return s;
    };
    for (int i = 0; i < 4; ++i) l->upper_.push_back(peg(5 + i, i, UPPER_Y));
    for (int i = 0; i < 4; ++i) l->lower_.push_back(peg(1 + i, i, LOWER_Y));
    l->main_ = Sprite::create("combat.background.lavaline.mainline_bg", {{"count", 45}, {"time", 2000}, {"loopCount", 0}}, 1, "jpg", true);
    l->main_->setAnimatedMask("combat.background.lavaline.mainline_bg", MAIN_MASK_FRAMES, 1);
    l->main_->runMask(false);
    l->main_->x = MAIN_X;
    l->main_->y = MAIN_Y;
    l->insert(l->main_);
    return l;
}

void LavaLines::run() {
    main_->runFromFrame(nullptr);
    play("K4_Card_Fireline_Horizontal_01");
}

void LavaLines::showActive(const std::string& type) {
    const bool self = type == "self";
    auto runRow = [](const std::vector<std::shared_ptr<Sprite>>& row, bool reverse) {
        for (const auto& s : row) s->runMask(reverse);
    };
    // Only one row runs on the first call. Later, "self" reverses the upper row and runs the lower
    // one forwards, and another type does the opposite.
    if (first_) {
        first_ = false;
        runRow(self ? lower_ : upper_, false);
    } else {
        runRow(upper_, self);
        runRow(lower_, !self);
    }
    play(self ? "K4_Card_Fireline_Vertical_Down_01" : "K4_Card_Fireline_Vertical_Up_01");
}

namespace {
const EffectRegistrar registrar{"combat.background.LavaLines",
                                [](const std::string&) -> std::shared_ptr<platform::DisplayObject> { return LavaLines::create(); }};
}  // namespace

}  // namespace game::view::effect::combat::background
