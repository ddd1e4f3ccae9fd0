#pragma once
// A bullet or numbered list: each item's text at x 30 with a square bullet or its number before it.
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/display/Group.h"

namespace game::view::element::text {

struct ListOptions {
    std::string type = "bullet";  // any other value numbers the items
    std::optional<double> width;  // wrap width; none: one line per item
    double fontSize = 30;
    std::string fontColor = "black";
    double margin = 10;
    static ListOptions fromJson(const nlohmann::json& record);
};

class List : public platform::Group {
public:
    static std::shared_ptr<List> create(ListOptions options = {});
    void addItem(const std::string& text);
    int getItemCount() const { return count; }
    const char* typeName() const override { return "game.view.element.text.List"; }

private:
    ListOptions options;
    double runningY = 0;
    int count = 0;
};

}  // namespace game::view::element::text
