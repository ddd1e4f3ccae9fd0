#pragma once
// A drop-up menu: a header, entries stacked under it and a footer; each added entry lifts the menu
// so that its bottom edge stays put. A finger that goes down on it highlights the entry under it
// and presses the entry under it when lifted. Subclasses draw the header, entries and footer.
#include <memory>
#include <string>
#include <vector>

#include "game/view/element/submenu/Item.h"
#include "platform/display/Group.h"

namespace game::view::element {

class Submenu : public platform::Group {
public:
    static constexpr double FADE_MS = 200;
    static std::shared_ptr<Submenu> create();

    virtual platform::DisplayObjectPtr getMenuItem(const std::string& state, const submenu::Item& item);
    double getHeaderHeight() const { return header ? header->contentHeight() : 0; }
    double getFooterHeight() const { return footer ? footer->contentHeight() : 0; }
    std::shared_ptr<submenu::Item> addMenuItem(submenu::ItemOptions options);
    void show();
    void hide();
    void toggle();
    void setActive(bool state);
    const std::vector<std::shared_ptr<submenu::Item>>& getItems() const { return items; }
    bool onTouch(const platform::DisplayEvent& event);
    const char* typeName() const override { return "game.view.element.Submenu"; }

protected:
    virtual platform::DisplayObjectPtr getHeader();
    virtual platform::DisplayObjectPtr getFooter();
    void build();

private:
    std::shared_ptr<submenu::Item> itemAt(double x, double y) const;
    void highlight(double x, double y);
    void releasePressed();
    platform::DisplayObjectPtr header, footer;
    std::shared_ptr<platform::Group> content;
    std::vector<std::shared_ptr<submenu::Item>> items;
    bool active = true;
    bool hasFocus = false;
};

}  // namespace game::view::element
