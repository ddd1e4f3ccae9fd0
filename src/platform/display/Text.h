#pragma once
// A text in one font file and size, optionally wrapped at a width. Its size is measured without a
// GL context; it is rasterised once per change at draw time and cached as a texture, drawn white and
// tinted by `fill`.
#include <memory>
#include <string>

#include "platform/display/DisplayObject.h"

namespace platform {

struct TextOptions {
    std::string text{};
    std::string font{};      // font file; a bare file name is looked up in the font directory; empty: the default face
    double fontSize = 24;    // points
    double width = 0;        // wrap width in points; 0: one line per line break
    double height = 0;       // box height in points, the text centred in it; 0: the measured height
    std::string align = "left";  // "left", "center", "right"
};

class Text : public DisplayObject {
public:
    static std::shared_ptr<Text> create(TextOptions options);
    explicit Text(TextOptions options);

    const std::string& text() const { return options_.text; }
    void setText(std::string text);
    const std::string& font() const { return options_.font; }
    void setFont(std::string font);
    double fontSize() const { return options_.fontSize; }
    void setFontSize(double size);
    const std::string& align() const { return options_.align; }
    void setAlign(std::string align);
    const TextOptions& options() const { return options_; }

    // The given width and height when set, else the measured ones.
    double width() const override;
    double height() const override;
    double measuredWidth() const;
    double measuredHeight() const;
    // The font file that drawing and measuring use.
    std::string fontPath() const;

    Bounds boundsInNode() const override { return sizedBox(width(), height()); }
    const char* typeName() const override { return "Text"; }

protected:
    void prepareSelf(RenderContext& ctx) override;
    void drawSelf(RenderContext& ctx, const Matrix& world, double alpha) override;
    void onRemove() override;

private:
    void measure() const;

    TextOptions options_;
    mutable bool measured_ = false;
    mutable double measuredWidth_ = 0, measuredHeight_ = 0;
    TexturePtr texture_;
    Renderer* renderedBy_ = nullptr;
    std::string renderedKey_;
};

}  // namespace platform
