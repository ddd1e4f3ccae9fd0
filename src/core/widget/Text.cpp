/*
 * Resolves text options against the font, size and colour tables and draws the result as one text
 * object, with an optional outline and debug box. build() settles the options and calls setText(),
 * which drops the old text object, fits a size if none is known and makes a new object. The text
 * and its outline copies both take their settings from textObjectOptions(), so they lay out alike.
 * The resolved options are the shared state: setText() writes the fitted size and the cropped
 * width back into them.
 */
#include "core/widget/Text.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "core/ProgrammingError.h"
#include "core/helper/colorHelper.h"
#include "core/helper/textHelper.h"
#include "platform/display/Display.h"
#include "platform/engine/Engine.h"

namespace core::widget {

namespace colorHelper = core::helper::colorHelper;
namespace textHelper = core::helper::textHelper;

namespace {

// Leaves `out` untouched when the key is missing, null or of another type, so that a default can
// still fill it later. A number is accepted for a string member (12.0 becomes "12"), but a string
// is not accepted for a number.
template <class T>
void take(std::optional<T>& out, const nlohmann::json& record, const char* key) {
    auto it = record.find(key);
    if (it == record.end() || it->is_null()) return;
    if constexpr (std::is_same_v<T, std::string>) {
        if (it->is_string()) out = it->template get<std::string>();
        else if (it->is_number()) out = Text::numberText(it->template get<double>());
    } else if constexpr (std::is_same_v<T, bool>) {
        if (it->is_boolean()) out = it->template get<bool>();
    } else {
        if (it->is_number()) out = it->template get<double>();
    }
}

template <class T>
void fill(std::optional<T>& out, const std::optional<T>& from) {
    // Presence decides, not the value: a given false or 0 is kept even if the defaults hold true
    // or 100.
    if (!out && from) out = from;
}

bool isAndroid() {
    return platform::Engine::exists() && platform::Engine::current().device().platformName() == "android";
}

}  // namespace

TextOptions TextOptions::fromJson(const nlohmann::json& r) {
    TextOptions o;
    if (!r.is_object()) return o;
    take(o.width, r, "width");
    take(o.height, r, "height");
    take(o.x, r, "x");
    take(o.y, r, "y");
    take(o.multiline, r, "multiline");
    take(o.crop, r, "crop");
    take(o.debug, r, "debug");
    take(o.fontType, r, "fontType");
    take(o.fontSize, r, "fontSize");
    take(o.fontColor, r, "fontColor");
    take(o.verticalAlign, r, "verticalAlign");
    take(o.horizontalAlign, r, "horizontalAlign");
    take(o.borderColor, r, "borderColor");
    return o;
}

TextOptions& TextOptions::fillFrom(const TextOptions& d) {
    fill(width, d.width);
    fill(height, d.height);
    fill(x, d.x);
    fill(y, d.y);
    fill(multiline, d.multiline);
    fill(crop, d.crop);
    fill(debug, d.debug);
    fill(fontType, d.fontType);
    fill(fontSize, d.fontSize);
    fill(fontColor, d.fontColor);
    fill(verticalAlign, d.verticalAlign);
    fill(horizontalAlign, d.horizontalAlign);
    fill(borderColor, d.borderColor);
    return *this;
}

std::string Text::numberText(double number) {
    // The finite and range tests come before the cast, since converting NaN, an infinity or a
    // value too large for long long is undefined. 3.0 gives "3", and 1e15 goes to the general
    // format below.
    if (std::isfinite(number) && number == std::floor(number) && std::fabs(number) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(number));
        return buf;
    }
    // Fourteen significant digits hide binary rounding: 0.1 + 0.2 prints as "0.3".
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.14g", number);
    return buf;
}

std::shared_ptr<Text> Text::create(const std::string& text, TextOptions options) {
    auto widget = platform::makeDisplayObject<Text>();
    widget->build(text, options);
    return widget;
}

std::shared_ptr<Text> Text::create(double number, TextOptions options) { return create(numberText(number), std::move(options)); }

void Text::build(const std::string& content, const TextOptions& given) {
    ResolvedTextOptions& o = options;
    o.debug = given.debug.value_or(false);
    o.crop = given.crop.value_or(false);
    o.width = given.width.value_or(0);
    o.height = given.height.value_or(0);
    o.x = given.x.value_or(0);
    o.y = given.y.value_or(0);
    o.multiline = given.multiline.value_or(false);

    o.fontType = textHelper::getFont(given.fontType ? nlohmann::json(*given.fontType) : nlohmann::json());
    // On Android the face is looked up without white space: "Some Face Bold" becomes
    // "SomeFaceBold".
    if (isAndroid()) {
        std::string face;
        for (char c : o.fontType)
            if (!std::isspace(static_cast<unsigned char>(c))) face += c;
        o.fontType = face;
    }

    const nlohmann::json entry = textHelper::getSize(given.fontSize ? nlohmann::json(*given.fontSize) : nlohmann::json());
    auto max = entry.find("max");
    o.fontSizeMax = (max != entry.end() && max->is_number()) ? max->get<double>() : DEFAULT_FONT_SIZE_MAX;
    // An entry without a numeric "fixed" leaves the size empty, which tells setText() to fit one,
    // starting from fontSizeMax.
    auto fixed = entry.find("fixed");
    if (fixed != entry.end() && fixed->is_number()) o.fontSize = fixed->get<double>();
    else o.fontSize.reset();

    o.fontColor = colorHelper::getColor(given.fontColor);
    o.borderColor = given.borderColor;
    o.verticalAlign = given.verticalAlign.value_or("top");
    o.horizontalAlign = given.horizontalAlign.value_or("left");

    // A box without width or height is allowed at construction, so the size check is switched off
    // here.
    setText(content, true);
    x = o.x;
    y = o.y;
}

platform::TextOptions Text::textObjectOptions(const std::string& content) const {
    platform::TextOptions t;
    t.text = content;
    t.font = options.fontType;
    // setText() has filled in the size before it calls this, so the 1 is just a fallback.
    t.fontSize = options.fontSize.value_or(1);
    t.width = options.width;
    // A centred text object is as tall as the box; the platform centres the text in it.
    if (options.verticalAlign == "center") t.height = options.height;
    t.align = options.horizontalAlign;
    return t;
}

double Text::fitSize(const std::string& content) const {
    const ResolvedTextOptions& o = options;
    // Tries whole sizes downwards, so the first that fits is the largest: a maximum of 20 tests
    // 21, 20, 19 and so on. The probe is measured without being inserted into the group.
    for (int s = static_cast<int>(std::floor(o.fontSizeMax)) + 1; s >= 1; --s) {
        platform::TextOptions t;
        t.text = content;
        t.font = o.fontType;
        t.fontSize = s;
        // Multiline text is laid out at the box's width, so its height is what must fit; a single
        // line is measured with width 0 and must fit by its own width.
        t.width = o.multiline ? o.width : 0;
        platform::Text probe(t);
        const double w = probe.measuredWidth(), h = probe.measuredHeight();
        bool fits;
        if (o.height > 0) fits = o.multiline ? h <= o.height : (w <= o.width && h <= o.height);
        else fits = w <= o.width;
        if (fits) return s;
    }
    // Nothing fitted, as with a non-empty single line in a box of width 0.
    return 1;
}

void Text::setText(const std::string& newText, bool ignoreResize) {
    text = newText;
    if (textObject_) {
        textObject_->removeSelf();
        textObject_.reset();
    }
    if ((options.width == 0 || options.height == 0) && !ignoreResize)
        throw ProgrammingError(
            "No width or height set. setText(newText) will resize the obj. Use setText(newText, true) if you are aware "
            "of the resizing");
    // Fitting has to come before the crop below, which zeroes the width that fitSize() compares
    // with.
    if (!options.fontSize) options.fontSize = fitSize(newText);
    // The zero stays in the options, so a later setText() on a cropped text needs ignoreResize.
    if (options.crop) options.width = 0;
    if (options.debug) {
        auto rect = platform::Rect::create(options.width, options.height);
        rect->strokeWidth = 1;
        const auto black = colorHelper::getRGBAColor("black");
        rect->setStrokeColor(float(black.r), float(black.g), float(black.b), float(black.a));
        insert(rect);
    }
    textObject_ = std::make_shared<platform::Text>(textObjectOptions(newText));
    textObject_->x = 0;
    textObject_->y = 0;
    setFontColor(options.fontColor);
    if (options.borderColor) addBorder(options.borderColor);
    insert(textObject_);
}

void Text::setText(double number, bool ignoreResize) { setText(numberText(number), ignoreResize); }

std::string Text::get() const { return textObject_ ? textObject_->text() : std::string(); }

void Text::setFontColor(const std::string& color) {
    if (!textObject_) return;
    const auto c = colorHelper::getRGBAColor(color, 1);
    textObject_->setFillColor(float(c.r), float(c.g), float(c.b), float(c.a));
}

void Text::removeBorder() {
    for (auto& b : borders_) b->removeSelf();
    borders_.clear();
}

void Text::addBorder(const std::optional<std::string>& color) {
    if (!color) return;
    removeBorder();
    const auto c = colorHelper::getRGBAColor(*color, 1);
    const std::string content = text;
    static constexpr double OFFSETS[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    // The copies, one point right, left, down and up, take positions 1 to 4. They thus come before
    // the text object even when it is already in the group, and the text is drawn over them.
    int position = 1;
    for (const auto& off : OFFSETS) {
        auto copy = std::make_shared<platform::Text>(textObjectOptions(content));
        copy->x = off[0];
        copy->y = off[1];
        copy->setFillColor(float(c.r), float(c.g), float(c.b), float(c.a));
        insert(position++, copy);
        borders_.push_back(copy);
    }
}

}  // namespace core::widget
