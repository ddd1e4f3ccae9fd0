#pragma once
// The deck tile: the hero's deck picture, the deck's name and its card counts per element.
#include <map>
#include <memory>
#include <string>

#include "core/widget/Text.h"
#include "game/model/Hero.h"
#include "game/view/element/deck/component/ElementCount.h"
#include "platform/display/Group.h"
#include "platform/display/Image.h"

namespace game::view::element::deck {

class Big : public platform::Group {
public:
    static constexpr double WIDTH = 177, HEIGHT = 235, NAME_Y = 187;
    static std::shared_ptr<Big> create(const std::string& deckname, const std::shared_ptr<model::Hero>& hero,
                                       const std::map<std::string, int>& elementCount);

    // A new record of the name's text options on each call.
    static core::widget::TextOptions getNameOptions();
    platform::Point getNamePosition() const;
    std::string getDeckName() const;

    std::shared_ptr<platform::Image> image;
    std::shared_ptr<core::widget::Text> name;
    std::shared_ptr<component::ElementCount> elementCount;
    const char* typeName() const override { return "deck.Big"; }
};

}  // namespace game::view::element::deck
