#pragma once
// The compact card (about 160 x 219): compact back and front, the playable and tutorial highlights,
// dimming, the spell-target border and the shadow.
#include <memory>

#include "game/view/effect/combat/card/Highlight.h"
#include "game/view/element/card/Small.h"
#include "game/view/element/card/compact/Back.h"
#include "game/view/element/card/compact/Front.h"
#include "platform/display/Image.h"

namespace game::view::element::card {

class Compact : public Small {
public:
    static constexpr double FADE_MS = 200;

    static std::shared_ptr<Compact> create(std::shared_ptr<model::Card> model, bool showLevel = true);
    explicit Compact(std::shared_ptr<model::Card> model) : Small(std::move(model)) {}

    double defaultScale = 1;
    std::shared_ptr<platform::Image> shadow;

    void setHighlight(bool state);
    void setTutorialHighlight(bool state);
    void setDimming(bool state);
    void highlightSpellTarget(bool state);
    void setShadow(bool state);

    std::shared_ptr<compact::Front> compactFront() const { return std::static_pointer_cast<compact::Front>(front); }
    const std::shared_ptr<effect::combat::card::Highlight>& getHighlight() const { return highlight; }
    const std::shared_ptr<effect::combat::card::Highlight>& getTutorialHighlight() const { return tutorialHighlight; }
    const std::shared_ptr<platform::Image>& getSpellHighlight() const { return spellHighlight; }
    const char* typeName() const override { return "card.Compact"; }

protected:
    // The construction step after make: the touch handler, the scale and both faces.
    void buildCompact(bool showLevel);

    std::shared_ptr<effect::combat::card::Highlight> highlight, tutorialHighlight;
    std::shared_ptr<platform::Image> spellHighlight;

private:
    std::shared_ptr<effect::combat::card::Highlight> makeHighlight();
};

}  // namespace game::view::element::card
