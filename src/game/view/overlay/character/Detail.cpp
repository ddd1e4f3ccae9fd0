/*
 * Shows a hero's spells and coming unlocks in a layout that is filled by data bindings and run by
 * an animator. onCreate gathers the model, spells and orb data into one binding set, creates the
 * animator from it and, for the type "hero", adds the orbs and unlock lines. The layout reports
 * back through two bound functions, one ending the opening and one hiding the overlay. onTap
 * starts the layout's closing effects, and onHide removes the animator, whose absence also makes
 * onTap do nothing.
 */
#include "game/view/overlay/character/Detail.h"

#include "core/Application.h"
#include "core/ClassRegistry.h"
#include "core/application/view/Manager.h"
#include "core/helper/stringHelper.h"
#include "core/widget/Group.h"
#include "core/widget/Text.h"
#include "platform/display/Group.h"
#include "game/model/Character.h"
#include "game/view/element/card/Support.h"

namespace game::view::overlay::character {

ORV_REGISTER_CLASS("game.view.overlay.character.Detail", core::application::layer::Overlay,
                   [] { return std::make_shared<Detail>(); });

namespace {
using element::card::translate;
using core::helper::stringHelper::fillZero;
}  // namespace

Detail::Detail() {
    options.closeButton = true;
    options.backgroundAlpha = 0.84;  // the hero's texts must not mix with the screen behind
    // The spell icons of the layout.
    extendTutorialData({{"spells", [this]() -> core::helper::tutorialHelper::TutorialMember {
                             std::vector<platform::DisplayObjectPtr> icons;
                             for (int i = 1; i <= 3 && animator; ++i)
                                 if (auto icon = animator->getDisplayObject("icon" + std::to_string(i))) icons.push_back(icon);
                             return icons;
                         }}});
}

void Detail::onCreate(OverlayEvent& event) {
    Abstract::onCreate(event);
    hiding = false;
    const auto& params = event.params;
    model = element::card::resolveModelAs<model::Hero>(params.value("model", nlohmann::json()));
    if (!model) return;
    // Starts as an empty object, so the later search for nextLevel works without a game or orb
    // data.
    nlohmann::json orbs = nlohmann::json::object();
    if (const auto& game = core::gameApplication())
        if (auto c = game->getModel<model::Character>("character"); c && c->orbs.get().is_object()) orbs = c->orbs.get();
    // The model counts from 1 and may have gaps, while the vector is filled without gaps from 0.
    // If entry 2 is null, entry 3 becomes the second spell shown.
    for (int i = 1; i <= model->spells.getCount(); ++i)
        if (auto s = model->spells.getByIndex(i); s && *s) spells.push_back(*s);

    std::weak_ptr<Detail> weak = std::static_pointer_cast<Detail>(shared_from_this());
    core::animator::DataBinding b;
    b["global"]["startX"] = params.value("startX", 0.0);
    b["global"]["startY"] = params.value("startY", 0.0);
    b["character"]["characterModel"] = model;
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        // The layout has three spell places. With two spells, the third gets empty texts and no
        // icon binding.
        if (i >= spells.size()) {
            b["spellNameText" + n]["spellName"] = std::string();
            b["spellRankText" + n]["spellRank"] = std::string();
            b["spellDescriptionText" + n]["spellDescription"] = std::string();
            continue;
        }
        const auto& s = spells[i];
        b["icon" + n]["spellIcon"] = s;
        b["spellNameText" + n]["spellName"] = translate("spellName", fillZero(s->id));
        b["spellRankText" + n]["spellRank"] =
            translate("general", "rank") + " " + core::widget::Text::numberText(s->level.get().value_or(0));
        b["spellDescriptionText" + n]["spellDescription"] =
            translate("spellDescription", fillZero(s->id), s->values.get());
    }
    // Unlock entries are loose JSON, so an entry that is missing, not an object or without an id
    // gives an empty name.
    auto unlockName = [&](int i) -> std::string {
        auto u = model->nextSpellUnlocks.getByIndex(i);
        return u && u->is_object() && u->contains("id") ? translate("spellName", fillZero((*u)["id"])) : std::string();
    };
    // The level may come as text or as a number; a missing entry or another type gives an empty
    // string.
    auto unlockLevel = [&](int i) -> std::string {
        auto u = model->nextSpellUnlocks.getByIndex(i);
        if (!u || !u->is_object() || !u->contains("level")) return "";
        const auto& l = (*u)["level"];
        return l.is_string() ? l.get<std::string>() : (l.is_number() ? core::widget::Text::numberText(l.get<double>()) : "");
    };
    std::string nextLevel;
    if (auto it = orbs.find("nextLevel"); it != orbs.end())
        nextLevel = it->is_number() ? core::widget::Text::numberText(it->get<double>()) : it->is_string() ? it->get<std::string>() : "";
    b["unlockLevelText1"]["level"] = translate("general", "level") + " " + nextLevel + ":";
    b["unlockSpellText1"]["spell"] = translate("orbs", "unlocks", {{"spellName", unlockName(1)}});
    b["unlockSpellText2"]["spell"] = unlockName(2);
    b["unlockSpellText3"]["spell"] = unlockName(3);
    for (int i = 1; i <= 3; ++i)
        b["unlockRankText" + std::to_string(i)]["rank"] = translate("general", "rank") + " " + unlockLevel(i);
    // The onEnd listener added at the end of onCreate serves the opening alone. Once the layout
    // reports the opening finished it is taken off, and releases no longer reach onTap through it.
    b["openFinished"]["openFinished"] = std::function<void()>([weak] {
        auto self = weak.lock();
        if (!self) return;
        self->opened = true;
        if (self->touchHandler) self->touchHandler->removeTouchListener("onEnd");
    });
    // Bound to the end of the layout's closing, so the overlay is hidden with time 0 and no second
    // animation follows.
    b["closeFinished"]["closeOverlay"] = std::function<void()>([weak] {
        if (!weak.lock()) return;
        const auto& game = core::gameApplication();
        if (game && game->view) {
            core::application::layer::OverlayOptions o;
            o.time = 0;
            game->view->hideOverlay(std::move(o));
        }
    });
    // The bindings are moved into the animator, so b has to be complete by now.
    animator = core::animator::Animator::create(LAYOUT, std::move(b));
    if (model->type == "hero") {
        // The orbs stand in the content under the spells, so they grow and shrink with it.
        auto orbs = animator->instantiateAsset("orbsGroup");
        auto content = std::dynamic_pointer_cast<platform::Group>(animator->getDisplayObject("content"));
        if (orbs && content) content->insert(orbs->getDisplayObject());
        auto grid = std::dynamic_pointer_cast<core::widget::Group>(animator->getDisplayObject("textGrid"));
        for (int i = 1; i <= model->nextSpellUnlocks.getCount(); ++i) {
            // The first line has an asset of its own, in keeping with the level text, which is
            // bound for number 1 alone.
            auto line = animator->instantiateAsset(i == 1 ? "unlockFirstLineTextGroup" : "unlockTextGroup", std::to_string(i));
            if (grid) grid->add(line->getDisplayObject());
        }
    }
    view->insert(animator);
    // Lets a release during the opening close the overlay. The weak pointer keeps the listener
    // from holding the overlay alive, and it answers false once the overlay is gone.
    if (touchHandler)
        touchHandler->addTouchListener("onEnd", [weak](const core::TouchEvent& e) {
            auto self = weak.lock();
            return self ? self->onTap(e) : false;
        });
}

// Starts the closing once and leaves the actual hiding to the closeFinished binding. Further taps,
// and taps without an animator, are swallowed with true.
bool Detail::onTap(const core::TouchEvent&) {
    if (hiding || !animator) return true;
    hiding = true;
    if (touchHandler) touchHandler->removeTouchListener("onEnd");
    animator->startEffectGroup("close");
    return true;
}

// The animator leaves the screen before the base class goes on with the callback. It is null when
// onCreate found no model.
void Detail::onHide(const OverlayEvent& event, const std::function<void()>& callback) {
    if (animator) animator->removeSelf();
    animator.reset();
    Abstract::onHide(event, callback);
}

}  // namespace game::view::overlay::character
