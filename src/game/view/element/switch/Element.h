#pragma once
// An element filter switch: type "filter", subtype the element name ("all" or an element).
#include "game/view/element/switch/Abstract.h"

namespace game::view::element::switches {

class Element : public Abstract {
public:
    static std::shared_ptr<Element> create(bool state, const std::string& element, std::function<void(bool)> onChange,
                                           double border = 0);
    const std::string& getElement() const { return element; }
    const char* typeName() const override { return "game.view.element.switch.Element"; }

private:
    std::string element;
};

}  // namespace game::view::element::switches
