#pragma once
// Drawing steps shared by the display classes (internal to the display layer).
#include <string>

#include "platform/display/DisplayObject.h"
#include "platform/display/ImageSheet.h"

namespace platform {

// Window pixels per point for rasterising (text, labels).
double drawPixelScale(const RenderContext& ctx);
// The default font file.
std::string defaultFontFile();
// The label picture of a placeholder w x h, unless labelCache holds it already.
void preparePlaceholder(RenderContext& ctx, double w, double h, const std::string& label, TexturePtr& labelCache);
// A box of the object's size in a colour made from the label, with the label written on it.
void drawPlaceholder(RenderContext& ctx, const DisplayObject& object, const Matrix& world,
                     double w, double h, double alpha, const std::string& label, TexturePtr& labelCache);
// Frame `index` (from 1) of a sheet drawn into the object's box of w x h (a trimmed frame inside its
// untrimmed box). Returns false when the sheet's picture is missing.
bool drawSheetFrame(RenderContext& ctx, const DisplayObject& object, const Matrix& world, double w, double h,
                    double alpha, ImageSheet& sheet, int index);
// The file name part of a path.
std::string fileNameOf(const std::string& path);

}  // namespace platform
