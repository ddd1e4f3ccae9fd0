#pragma once
// A display group showing one text whose face, size and colour are named through the text-style
// and colour tables (helper.text, helper.color). A size without a fixed value is fitted once, at
// construction: the largest size from max + 1 down whose layout fits the box.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/display/Group.h"
#include "platform/display/Shapes.h"
#include "platform/display/Text.h"

namespace core::widget {

// The options as given; absent members take their defaults.
struct TextOptions {
    std::optional<double> width{}, height{}, x{}, y{};
    std::optional<bool> multiline{}, crop{}, debug{};
    std::optional<std::string> fontType{}, fontSize{}, fontColor{}, verticalAlign{}, horizontalAlign{}, borderColor{};

    // From a record (layouts, presets of helper.text). A number given as fontSize becomes its
    // decimal text, which names no size.
    static TextOptions fromJson(const nlohmann::json& record);
    // Members of `defaults` fill those this record lacks.
    TextOptions& fillFrom(const TextOptions& defaults);
};

// The options after resolution: the face name, the size (absent while it is still to be fitted),
// six hex digits for the colour.
struct ResolvedTextOptions {
    double width = 0, height = 0, x = 0, y = 0;
    bool multiline = false, crop = false, debug = false;
    std::string fontType;
    double fontSizeMax = 20;
    std::optional<double> fontSize{};  // absent: "auto"
    std::string fontColor;
    std::string verticalAlign = "top";
    std::string horizontalAlign = "left";
    std::optional<std::string> borderColor{};
};

class Text : public platform::Group {
public:
    static constexpr double DEFAULT_FONT_SIZE_MAX = 20;

    static std::shared_ptr<Text> create(const std::string& text, TextOptions options = {});
    static std::shared_ptr<Text> create(double number, TextOptions options = {});

    Text() = default;

    ResolvedTextOptions options;
    // The text as last given.
    std::string text;

    // Replaces the drawn text. Without width or height (either 0) and without ignoreResize this is
    // a ProgrammingError, and the widget shows no text.
    void setText(const std::string& newText, bool ignoreResize = false);
    void setText(double number, bool ignoreResize = false);
    // The text as drawn.
    std::string get() const;
    // Colours the current text object only; the next setText draws in the options' colour again.
    void setFontColor(const std::string& color);
    // Replaces the outline with one in `color`; nothing when absent.
    void addBorder(const std::optional<std::string>& color);

    // The drawn text object and the outline copies (tests and tools).
    const std::shared_ptr<platform::Text>& textObject() const { return textObject_; }
    const std::vector<std::shared_ptr<platform::Text>>& borderObjects() const { return borders_; }

    // Decimal text of a number: integers without a fraction.
    static std::string numberText(double number);

    const char* typeName() const override { return "core.widget.Text"; }

protected:
    void build(const std::string& text, const TextOptions& given);

private:
    platform::TextOptions textObjectOptions(const std::string& content) const;
    double fitSize(const std::string& content) const;
    void removeBorder();

    std::shared_ptr<platform::Text> textObject_;
    std::vector<std::shared_ptr<platform::Text>> borders_;
};

}  // namespace core::widget
