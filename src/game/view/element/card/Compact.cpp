/*
 * Builds a card from a compact back and front and manages four optional effects around it: two
 * highlights, a spell-target border and a shadow. Each effect has its own pointer, and a non-null
 * pointer means the effect is on, which the setters test to decide what to do. Creation takes two
 * steps, because the touch handler needs an object that a shared_ptr already owns.
 */
#include "game/view/element/card/Compact.h"
#include "core/AssetLoader.h"

#include "platform/runtime/Runtime.h"

namespace game::view::element::card {

std::shared_ptr<Compact> Compact::create(std::shared_ptr<model::Card> model, bool showLevel) {
    if (!model) throw core::ProgrammingError("card.Compact: a card model is required");
    auto card = platform::makeDisplayObject<Compact>(model);
    card->buildCompact(showLevel);
    return card;
}

void Compact::buildCompact(bool showLevel) {
    buildSmall();
    xScale = yScale = defaultScale;
    compact::FrontOptions o;
    o.createSnapshot = true;
    o.subscribeToModel = false;
    o.showLevel = showLevel;
    setFaces(compact::Back::create(), compact::Front::create(model, std::move(o)));
}

std::shared_ptr<effect::combat::card::Highlight> Compact::makeHighlight() {
    auto h = effect::combat::card::Highlight::create();
    h->xScale = h->yScale = 0.63;
    h->x = -16;
    h->y = -21;
    insert(1, h);
    return h;
}

void Compact::setHighlight(bool state) {
    if (state) {
        if (highlight) return;
        highlight = makeHighlight();
        highlight->run();
    } else if (highlight) {
        highlight->removeSelf();
        highlight.reset();
    }
}

void Compact::setTutorialHighlight(bool state) {
    if (state) {
        // A repeated true drops the running highlight and starts a new one, whereas setHighlight
        // leaves a running one alone.
        if (tutorialHighlight) tutorialHighlight->removeSelf();
        tutorialHighlight = makeHighlight();
        tutorialHighlight->run(true);
    } else if (tutorialHighlight) {
        tutorialHighlight->removeSelf();
        tutorialHighlight.reset();
    }
}

void Compact::setDimming(bool state) {
    if (auto f = compactFront()) f->setDimming(state);
}

void Compact::highlightSpellTarget(bool state) {
    auto& transitions = platform::runtime().transitions();
    if (state && !spellHighlight) {
        // The border takes the place of the playable highlight. Hiding the border does not bring
        // that highlight back, so the caller has to set it again.
        setHighlight(false);
        spellHighlight = core::AssetLoader::instance().newImageRect("game/assets/img/ui/card/compact/spellborder.png", 189.97, 243.35);
        spellHighlight->x = -31;
        spellHighlight->y = -33;
        spellHighlight->alpha = 0;
        insert(1, spellHighlight);
        platform::TransitionParams p;
        p.properties = {{"alpha", 1}};
        p.time = FADE_MS;
        p.tag = transitionTag;
        transitions.to(spellHighlight, p);
    } else if (!state && spellHighlight) {
        // The slot is emptied before the fade starts, so a true during the 200 ms builds a new
        // border while the old one fades out on its own.
        auto border = spellHighlight;
        spellHighlight.reset();
        platform::TransitionParams p;
        p.properties = {{"alpha", 0}};
        p.time = FADE_MS;
        p.tag = transitionTag;
        // Both endings remove the border; without the cancel handler an interrupted fade would
        // leave it in the group.
        p.onComplete = [border] { border->removeSelf(); };
        p.onCancel = [border] { border->removeSelf(); };
        transitions.to(border, p);
    }
}

void Compact::setShadow(bool state) {
    if (state && !shadow) {
        shadow = core::AssetLoader::instance().newImageRect("game/assets/img/ui/card/compact/shadow.png", 156, 209);
        shadow->x = -5;
        shadow->y = -5;
        shadow->alpha = 0;
        insert(1, shadow);
        platform::TransitionParams p;
        p.properties = {{"alpha", 1}};
        p.time = FADE_MS;
        p.tag = transitionTag;
        platform::runtime().transitions().to(shadow, p);
    } else if (!state && shadow) {
        shadow->removeSelf();
        shadow.reset();
    }
}

}  // namespace game::view::element::card
