#pragma once
// The character's area: its reload, the selected decks on the server and the own-name flag.
#include <string>

#include "game/controller/Reloadable.h"

namespace game::controller {

class Character : public Reloadable {
public:
    using Reloadable::Reloadable;
    // "Character.get", then init of the character model.
    void reloadData(Callback callback) override;
    // "Character.setSelectedPveDeck" / "Character.setSelectedPvpDeck" by mode; other modes send nothing.
    void setSelectedDeck(const std::string& mode, std::int64_t deckId);
    bool getHasOwnName() const;
    void setHasOwnName();
};

}  // namespace game::controller
