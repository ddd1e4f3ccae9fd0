#pragma once
// The deck overview ("deckmanager.overview"): the deck's hero and spells, its name, its ten card
// slots and the edit button that starts editing this deck.
#include <memory>

#include "core/widget/Text.h"
#include "game/model/Deck.h"
#include "game/view/component/deckmanager/overview/Cards.h"
#include "game/view/component/deckmanager/overview/Hero.h"
#include "game/view/element/button/Icon.h"
#include "game/view/scene/Abstract.h"

namespace game::view::scene::deckmanager {

class Overview : public Abstract {
public:
    static constexpr const char* SCENE_NAME = "deckmanager.overview";
    static constexpr const char* SEPARATOR = "game/assets/img/deckmanager/overview/deck_hehder_trennlinie.png";
    static constexpr double PANEL_WIDTH = 800, PANEL_Y = 170;

    Overview();
    ~Overview() override;

    std::shared_ptr<model::Deck> model;
    std::shared_ptr<component::deckmanager::overview::Cards> cards;
    std::shared_ptr<component::deckmanager::overview::Hero> hero;
    std::shared_ptr<core::widget::Text> name;
    std::shared_ptr<element::button::Icon> buttonEditDeck;

protected:
    void onShow(const platform::SceneEvent& event) override;

private:
    void build();
    // The corner navigation's argument for its PvP button: the shown deck's id, while this screen
    // lives. The deck is held here, so the button never keeps the screen.
    std::shared_ptr<std::shared_ptr<model::Deck>> shownDeck = std::make_shared<std::shared_ptr<model::Deck>>();
    nlohmann::json navigationParams;
};

}  // namespace game::view::scene::deckmanager
