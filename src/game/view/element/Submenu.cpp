/*
 * Builds a vertical stack of entries between a header and a footer and turns touches on it into
 * pressed highlights and presses. Creation runs the build step, which places the three parts and
 * registers the touch handler; entries are then appended one at a time, each moving the footer and
 * the whole menu. A touch that begins while the menu is active takes the input focus, and the
 * focus flag decides whether later phases of that touch count. Fading changes the alpha alone, so
 * showing or hiding does not alter whether the menu is active.
 */
#include "game/view/element/Submenu.h"

#include "platform/display/Display.h"
#include "platform/display/Shapes.h"
#include "platform/runtime/Runtime.h"

namespace game::view::element {
namespace {
platform::DisplayObjectPtr plain(double w, double h) {
    auto r = platform::Rect::create(w, h);
    r->setFillColor(0.3f, 0.3f, 0.3f, 1);
    return r;
}
}  // namespace

std::shared_ptr<Submenu> Submenu::create() {
    // Building happens after construction because getHeader and getFooter are virtual: called from
    // the base constructor they would not reach a subclass's versions.
    auto m = platform::makeDisplayObject<Submenu>();
    m->build();
    return m;
}

platform::DisplayObjectPtr Submenu::getHeader() { return plain(150, 10); }
platform::DisplayObjectPtr Submenu::getFooter() { return plain(150, 10); }
platform::DisplayObjectPtr Submenu::getMenuItem(const std::string&, const submenu::Item&) { return plain(150, 30); }

void Submenu::build() {
    header = getHeader();
    insert(header);
    content = platform::Group::create();
    content->y = header->contentHeight();
    insert(content);
    footer = getFooter();
    // With no entries the footer sits directly under the header; addMenuItem moves it down from
    // there.
    footer->y = content->y;
    insert(footer);
    addEventListener("touch", [this](const platform::DisplayEvent& e) { return onTouch(e); });
}

std::shared_ptr<submenu::Item> Submenu::addMenuItem(submenu::ItemOptions options) {
    auto item = submenu::Item::create(*this, std::move(options));
    // The height is read before the new item goes in, so it is the item's own offset. With a 10
    // high header and 30 high entries, the first gets y 0 and puts the footer at 40, the second
    // gets y 30 and puts it at 70, and the menu has risen by 60.
    const double contentHeight = content->numChildren() ? content->height() : 0;
    item->y = contentHeight;
    content->insert(item);
    items.push_back(item);
    y -= item->contentHeight();
    footer->y = content->y + contentHeight + item->contentHeight();
    return item;
}

std::shared_ptr<submenu::Item> Submenu::itemAt(double px, double py) const {
    for (const auto& item : items) {
        const auto b = item->contentBounds();
        // The comparisons are strict, so a point exactly on the edge shared by two entries hits
        // neither.
        if (px > b.xMin && px < b.xMax && py > b.yMin && py < b.yMax) return item;
    }
    return nullptr;
}

void Submenu::highlight(double px, double py) {
    auto under = itemAt(px, py);
    // Entries the finger has left go back first, so at most the one under it stays pressed.
    // Inactive entries match neither test and keep their state.
    for (const auto& item : items)
        if (item != under && item->state == "pressed") item->setState("active");
    if (under && under->state == "active") under->setState("pressed");
}

void Submenu::releasePressed() {
    for (const auto& item : items)
        if (item->state == "pressed") item->setState("active");
}

bool Submenu::onTouch(const platform::DisplayEvent& e) {
    if (e.phase == "began") {
        // Without focus the later phases of this touch do nothing.
        if (!active) return true;
        platform::Display::current().input().setFocus(shared_from_this(), e.id);
        hasFocus = true;
        highlight(e.x, e.y);
    } else if (e.phase == "moved") {
        if (hasFocus) highlight(e.x, e.y);
    } else if (e.phase == "ended" || e.phase == "cancelled") {
        if (hasFocus) {
            // Focus is given back before onPress runs, so the press handler finds the touch
            // already finished.
            platform::Display::current().input().setFocus(nullptr, e.id);
            hasFocus = false;
            if (auto under = itemAt(e.x, e.y)) under->onPress();
            releasePressed();
        }
    }
    return true;
}

void Submenu::show() {
    platform::TransitionParams p;
    p.properties = {{"alpha", 1}};
    p.time = FADE_MS;
    // A fade still running the other way would compete for alpha, so it is cancelled first.
    platform::Runtime::current().transitions().cancelTarget(this);
    platform::Runtime::current().transitions().to(shared_from_this(), p);
}

void Submenu::hide() {
    platform::TransitionParams p;
    p.properties = {{"alpha", 0}};
    p.time = FADE_MS;
    platform::Runtime::current().transitions().cancelTarget(this);
    platform::Runtime::current().transitions().to(shared_from_this(), p);
}

void Submenu::toggle() {
    // Anything but a full alpha counts as hidden: a toggle at 0.5, halfway through a fade, shows
    // the menu.
    if (alpha == 1) hide();
    else show();
}

void Submenu::setActive(bool state) {
    active = state;
    for (const auto& item : items) item->setState(state ? "active" : "inactive");
    if (!state) {
        // Dropping the focus here makes the rest of a touch in progress go unanswered, so no entry
        // is pressed after deactivation.
        if (hasFocus) platform::Display::current().input().setFocus(nullptr);
        hasFocus = false;
        releasePressed();
    }
}

}  // namespace game::view::element
