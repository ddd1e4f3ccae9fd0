/*
 * Lays the UI kit out on a fixed 1365 by 768 screen, with buttons and boxes on the left and
 * inputs, frames and bubbles on the right, from x = 900. populate() does all the work: each block
 * fills an options struct, creates the widget and hands it to place(), which positions and inserts
 * it. Within the rows a running x carries the next free position from one block to the next, so
 * changing a step or adding a widget moves whatever follows in that row. The scene itself only
 * passes its view to populate().
 */
#include "game/view/scene/dev/WidgetGallery.h"

#include "core/ClassRegistry.h"
#include "core/widget/Group.h"
#include "core/widget/InputBox.h"
#include "core/widget/Number.h"
#include "core/widget/Slider.h"
#include "core/widget/Text.h"
#include "game/view/element/3sliced/3Sliced.h"
#include "game/view/element/Bubble.h"
#include "game/view/element/box/Dark.h"
#include "game/view/element/box/OrangeBright.h"
#include "game/view/element/box/OrangeDark.h"
#include "game/view/element/box/RepeatBox.h"
#include "game/view/element/button/Arrow.h"
#include "game/view/element/button/DropDown.h"
#include "game/view/element/button/EditMode.h"
#include "game/view/element/button/Icon.h"
#include "game/view/element/button/IconText.h"
#include "game/view/element/button/Main.h"
#include "game/view/element/button/NavigationBar.h"
#include "game/view/element/button/Resource.h"
#include "game/view/element/button/Round.h"
#include "game/view/element/button/Switch.h"
#include "game/view/element/button/Text.h"
#include "platform/display/Shapes.h"

namespace game::view::scene::dev {

namespace {

// The short name is registered for both scene base types, the dotted path for the first only. Each
// factory makes a new scene.
ORV_REGISTER_CLASS(WidgetGallery::REGISTRY_NAME, core::application::view::Scene,
                   [] { return std::make_shared<WidgetGallery>(); });
ORV_REGISTER_CLASS(WidgetGallery::REGISTRY_NAME, platform::Scene, [] { return std::make_shared<WidgetGallery>(); });
ORV_REGISTER_CLASS("game.view.scene.dev.WidgetGallery", core::application::view::Scene,
                   [] { return std::make_shared<WidgetGallery>(); });

using namespace game::view::element;
using platform::DisplayObjectPtr;

// Returns the object with its own type, so a state change such as deactivate() or setState() can
// be chained once it is in the group.
template <class T>
std::shared_ptr<T> place(const std::shared_ptr<platform::Group>& group, std::shared_ptr<T> object, double x, double y) {
    object->x = x;
    object->y = y;
    group->insert(object);
    return object;
}

std::shared_ptr<core::widget::Text> caption(const std::string& text, const char* color = "white") {
    core::widget::TextOptions t;
    t.fontSize = "info";
    t.fontColor = color;
    return core::widget::Text::create(text, t);
}

}  // namespace

WidgetGallery::WidgetGallery() : Scene("game", "dev.widgetGallery") {}

void WidgetGallery::onCreate(const platform::SceneEvent& event) {
    Scene::onCreate(event);
    populate(view());
}

void WidgetGallery::populate(const std::shared_ptr<platform::Group>& g) {
    auto background = platform::Rect::create(1365, 768);
    background->setFillColor(0.17f, 0.2f, 0.24f, 1);
    // First in, so everything inserted later is drawn over it.
    g->insert(background);

    core::widget::TextOptions title;
    title.fontSize = "header1";
    title.fontColor = "yellow";
    title.borderColor = "black";
    place(g, core::widget::Text::create("Widget gallery", title), 20, 8);

    // Left area. Text buttons: the three middle colours, small grey idle, pressed and deactivated.
    double x = 20;
    // The step of 270 gives columns at 20, 290 and 560. The next row uses the same three by hand,
    // so keep them in line if the step changes.
    for (const char* color : {"green", "gold", "red"}) {
        button::TextOptions o;
        o.color = color;
        o.text = std::string("Middle ") + color;
        place(g, button::Text::create(o), x, 60);
        x += 270;
    }
    {
        button::ResourceOptions r;
        r.text = "12500";
        r.resource = "gold";
        place(g, button::Resource::create(r), 20, 146);
        button::TextOptions d;
        d.color = "red";
        d.text = "Deactivated";
        d.fontBorderColor = "black";
        // Deactivated after creation through the pointer place() returns; the options describe
        // only the look and the text.
        place(g, button::Text::create(d), 290, 146)->deactivate();
        button::TextOptions o;
        o.size = "small";
        o.color = "grey";
        o.text = "Small";
        place(g, button::Text::create(o), 560, 158);
        // Copies o to keep its small size and grey colour, then replaces just the text. The next
        // button copies o again, not p.
        button::TextOptions p = o;
        p.text = "Pressed";
        place(g, button::Text::create(p), 670, 158)->setState("pressed");
        button::TextOptions off = o;
        off.text = "Off";
        place(g, button::Text::create(off), 780, 158)->deactivate();
    }

    // Arrows, round buttons, switches.
    x = 20;
    // Three arrows in steps of 92 leave x at 20 + 276 = 296 for the right-pointing pair.
    for (const char* color : {"green", "blue", "red"}) {
        button::ArrowOptions a;
        a.color = color;
        place(g, button::Arrow::create(a), x, 236);
        x += 92;
    }
    {
        // No colour is set, so this pair shows the default one. Both are created from the same
        // options, and just the second is deactivated.
        button::ArrowOptions a;
        a.direction = "right";
        place(g, button::Arrow::create(a), x, 236);
        place(g, button::Arrow::create(a), x + 92, 236)->deactivate();
        // The pair stands at 296 and 388. Adding 200 puts the round buttons at 496, 560 and 624.
        x += 200;
    }
    {
        button::RoundOptions r;
        r.text = "3";
        place(g, button::Round::create(r), x, 250);
        button::RoundOptions on;
        on.type = "mana_on";
        on.text = "7";
        place(g, button::Round::create(on), x + 64, 250);
        button::RoundOptions add;
        add.type = "add";
        place(g, button::Round::create(add), x + 128, 236);
        // Moves x from 496 to 726, where the switches begin.
        x += 230;
    }
    for (const char* sub : {"all", "fire", "water"}) {
        button::SwitchOptions s;
        s.subtype = sub;
        // The conversion to std::string makes this compare text; two const char* would compare
        // addresses. Water alone is off, so both states are in view.
        s.state = std::string(sub) == "water" ? "off" : "on";
        place(g, button::Switch::create(s), x, 250);
        x += 62;
    }

    // Icons.
    x = 20;
    // Eight icons in steps of 88 bring x from 20 to 724, which is where the drop-down goes.
    // Another icon pushes the drop-down along.
    for (const char* icon : {"close", "close_overlay", "info", "edit", "check", "settings", "popup_close_dark", "buy_more"}) {
        button::IconOptions i;
        i.icon = icon;
        place(g, button::Icon::create(i), x, 334);
        x += 88;
    }
    place(g, button::DropDown::create(), x, 334);

    // Main-menu buttons and a settings entry.
    x = 20;
    for (const char* type : {"home", "campaign", "library", "mine"}) {
        button::MainOptions m;
        m.type = type;
        place(g, button::Main::create(m), x, 424);
        // Home and campaign get a wider step than the others. The buttons stand at 20, 170, 320
        // and 428, and x ends at 536, so the settings entry is at 546.
        x += std::string(type) == "home" || std::string(type) == "campaign" ? 150 : 108;
    }
    {
        button::IconTextOptions it;
        it.icon = "sound";
        // Filled by position, so the order of the label's fields matters. The nullopt leaves the
        // third one unset.
        it.text = button::IconTextLabel{"Sound", 160, std::nullopt, 10};
        place(g, button::IconText::create("settings", {}, "png", it), x + 10, 440);
    }

    // Boxes.
    {
        double bx = 20;
        // Boxes 160 wide in steps of 175 stand at 20, 195, 370 and 545 with gaps of 15.
        for (const char* kind : {"bright", "dark", "orangeBright", "orangeDark"}) {
            box::BoxOptions b;
            b.width = 160;
            b.height = 80;
            // A string copy, so that the tests below compare the text and not the pointers.
            const std::string k = kind;
            // The branches make different classes, so a pointer to the common display type holds
            // the result. An unknown kind would fall through to the last branch and come out as
            // orangeDark.
            DisplayObjectPtr made;
            if (k == "bright") made = box::Abstract::create(b);
            else if (k == "dark") made = box::Dark::create(b);
            else if (k == "orangeBright") made = box::OrangeBright::create(b);
            else made = box::OrangeDark::create(b);
            place(g, made, bx, 578);
            // Inserted after its box to be drawn over it, in dark grey on the two bright kinds and
            // white on the others.
            place(g, caption(kind, k == "bright" || k == "orangeBright" ? "darkGrey" : "white"), bx + 12, 584);
            bx += 175;
        }
    }

    // The navigation bar of the deck edit scene, centred at the bottom.
    auto bar = button::NavigationBar::create();
    // init() gets the scene name before the bar is shown. The bar goes in with insert() and not
    // place() because no position is chosen for it here.
    bar->init({{"sceneName", "selection.deckedit"}});
    g->insert(bar);

    // Right area: input boxes, a slider, a number, an aligned row, frames, a papyrus box, bubbles.
    {
        // Two boxes 215 wide at 900 and 1130 leave a gap of 15. The first is empty and shows its
        // placeholder, the second has text and is marked secure.
        core::widget::InputBoxOptions o;
        o.width = 215;
        o.height = 50;
        o.placeholder = "Your name";
        o.box.strokeWidth = 2;
        place(g, core::widget::InputBox::create("", o), 900, 60);
        core::widget::InputBoxOptions s;
        s.width = 215;
        s.height = 50;
        s.isSecure = true;
        s.box.rounded = 12;
        place(g, core::widget::InputBox::create("secret", s), 1130, 60);
    }
    {
        // Each part is an image path with its width and height. The fill has the size of the
        // background, while the handle, 84 high, stands well above the track's 30.
        auto slider = core::widget::Slider::create({"game/assets/img/ui/slider/greenGrey/background.png", 297, 30},
                                                   {"game/assets/img/ui/slider/greenGrey/fill.png", 297, 30},
                                                   {"game/assets/img/ui/slider/greenGrey/handle.png", 88, 84});
        slider->setValue(0.6);
        place(g, slider, 900, 150);
        core::widget::TextOptions n;
        n.fontSize = "header1";
        n.fontColor = "lightGreen";
        // The slider's track ends at 900 + 297 = 1197, so the number starts 8 to its right.
        place(g, core::widget::Number::create(1234567, n), 1205, 130);
    }
    {
        core::widget::GroupPadding padding;
        padding.head = 10;
        padding.tail = 10;
        auto row = core::widget::Group::create("horizontal", padding);
        // Unequal heights make the centring visible: in a row as high as the 50 bar, the 20 bar
        // sits 15 below its top and the 35 bar 7.5.
        for (double h : {20.0, 50.0, 35.0}) {
            auto r = platform::Rect::create(40, h);
            r->setFillColor(0.9f, 0.6f, 0.2f, 1);
            row->add(r, 8, std::string("center"));
        }
        place(g, row, 900, 190);
        place(g, caption("centred row"), 1090, 205);
    }
    {
        threeSliced::ThreeSlicedOptions line;
        line.width = 300;
        place(g, threeSliced::ThreeSliced::create(line), 900, 262);
        threeSliced::ThreeSlicedOptions banner;
        banner.width = 320;
        banner.prefab = "titleBanner";
        place(g, threeSliced::ThreeSliced::create(banner), 900, 316);
        // The text box has the banner's width and position and is centred both ways, which puts
        // the title in the middle of the banner. It must be inserted after the banner to be seen,
        // and its width changed along with it.
        core::widget::TextOptions t;
        t.width = 320;
        t.height = 80;
        t.fontSize = "scaling_header2";
        t.fontColor = "beige";
        t.horizontalAlign = "center";
        t.verticalAlign = "center";
        place(g, core::widget::Text::create("Title banner", t), 900, 316);
    }
    {
        box::BoxOptions p;
        p.width = 250;
        p.height = 190;
        // The box covers x 900 to 1150, so the first bubble at 1150 begins right at its edge. The
        // second, at y = 620, starts below the box's end at 602.
        place(g, box::RepeatBox::create(p), 900, 412);
        BubbleOptions b;
        b.text = "Bottom";
        place(g, Bubble::create(b), 1150, 412);
        BubbleOptions t;
        t.text = "Top";
        t.direction = "top";
        place(g, Bubble::create(t), 1170, 620);
    }
}

}  // namespace game::view::scene::dev
