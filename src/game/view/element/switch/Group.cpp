/*
 * Wires the element switches into one radio group: add gives each switch a callback into switched,
 * which settles the other switches through the map and then reports the choice.
 */
#include "game/view/element/switch/Group.h"

namespace game::view::element::switches {

std::shared_ptr<Group> Group::create(std::function<void(const std::string&)> onChange, const std::string& isHorizontal,
                                     double offset, double buttonBorder) {
    auto g = platform::makeDisplayObject<Group>(isHorizontal == "horizontal");
    g->onChange = std::move(onChange);
    g->offset = offset;
    g->buttonBorder = buttonBorder;
    return g;
}

std::shared_ptr<Element> Group::add(bool state, const std::string& element) {
    // The callback checks this weak pointer before using the raw self, so a switch that outlives
    // the group does nothing.
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    auto* self = this;
    auto s = Element::create(state, element, [weak, self, element](bool on) {
        if (!weak.expired()) self->switched(element, on);
    }, buttonBorder);
    // The first switch gets no gap before it; later ones get offset.
    core::widget::Group::add(s, first ? 0 : offset);
    first = false;
    group[element] = s;
    return s;
}

void Group::switched(const std::string& element, bool state) {
    if (!state) {
        // The switch that was on was pressed: it stays on.
        if (auto it = group.find(element); it != group.end()) it->second->setState(true);
        return;
    }
    // The others are off before onChange runs, so the listener sees a settled group.
    for (auto& [name, s] : group)
        if (name != element) s->setState(false);
    if (onChange) onChange(element);
}

}  // namespace game::view::element::switches
