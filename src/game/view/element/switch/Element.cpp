/*
 * Builds a filter switch in two steps: the element name is stored on the new object first, then
 * build gets it as the subtype.
 */
#include "game/view/element/switch/Element.h"

namespace game::view::element::switches {

std::shared_ptr<Element> Element::create(bool state, const std::string& element, std::function<void(bool)> onChange,
                                         double border) {
    auto s = platform::makeDisplayObject<Element>();
    s->element = element;
    s->build(state, "filter", element, std::move(onChange), border);
    return s;
}

}  // namespace game::view::element::switches
