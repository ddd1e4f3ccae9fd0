#pragma once
// A radio group of element switches: turning one on turns all others off and reports its element;
// pressing the switch that is on changes nothing.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/widget/Group.h"
#include "game/view/element/switch/Element.h"

namespace game::view::element::switches {

class Group : public core::widget::Group {
public:
    // isHorizontal "horizontal" lays the switches out in a row, anything else in a column.
    static std::shared_ptr<Group> create(std::function<void(const std::string&)> onChange = {},
                                         const std::string& isHorizontal = "", double offset = 0, double buttonBorder = 0);
    explicit Group(bool horizontal) : core::widget::Group(horizontal) {}

    std::shared_ptr<Element> add(bool state, const std::string& element);
    // The switches by element name.
    const std::map<std::string, std::shared_ptr<Element>>& getGroup() const { return group; }
    const char* typeName() const override { return "game.view.element.switch.Group"; }

private:
    void switched(const std::string& element, bool state);
    std::map<std::string, std::shared_ptr<Element>> group;
    double offset = 0;
    std::function<void(const std::string&)> onChange;
    double buttonBorder = 0;
    bool first = true;
};

}  // namespace game::view::element::switches
