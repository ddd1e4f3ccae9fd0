#pragma once
// One place label of the city: a beige text on a rounded blue box.
#include <memory>
#include <string>

#include "platform/display/Group.h"

namespace game::view::component::city::label {

class CityLabel : public platform::Group {
public:
    // fontSize: a size name of the text table.
    static std::shared_ptr<CityLabel> create(const std::string& text, const std::string& fontSize);
    const std::string& getText() const { return text_; }
    const char* typeName() const override { return "game.view.component.city.label.CityLabel"; }

private:
    std::string text_;
};

}  // namespace game::view::component::city::label
