// Emotes: a hero's bubble (computer opponents show none) and the emote menu's block.
#include "game/controller/combat/Controls.h"
#include "game/controller/combat/action/Abstract.h"
#include "game/model/Number.h"

namespace game::controller::combat::action {

class Emote : public Abstract {
    friend class Abstract;
    using Abstract::Abstract;

protected:
    void _process(Callback callback) override {
        auto* controls = Controls::current();
        // Without controls there is no emote text to show. characterModel needs no check, since
        // the record names a characterNr and lookUpCard() has made sure of it.
        if (controls && characterView && characterModel->type == "hero") {
            // An emote number out of range shows no bubble.
            if (auto emoteId = game::model::toInteger(field("emoteId"))) {
                // The cast gives the id as whole-number text, such as "12"; std::to_string on a
                // double would give "12.000000".
                std::string heroId = std::to_string(static_cast<long long>(characterModel->id));
                characterView->showBubble(controls->emoteText(heroId, std::to_string(*emoteId)));
            }
        }
        // Reached with or without a bubble, and the queue does not wait for the bubble to go.
        callback();
    }
};

class EmoteControl : public Abstract {
    friend class Abstract;
    using Abstract::Abstract;

protected:
    void _process(Callback callback) override {
        // The record names no combatant, so characterModel may be null here; only the shared
        // Combat instance is used.
        game::model::Combat::instance().startEmoteCooldown(number("blockedSeconds"));
        callback();
    }
};

ORV_REGISTER_COMBAT_ACTION(Emote, {{"characterNr", FieldKind::CharacterNr}, {"emoteId", FieldKind::Number}});
ORV_REGISTER_COMBAT_ACTION(EmoteControl, {{"blockedSeconds", FieldKind::Number}});

}  // namespace game::controller::combat::action
