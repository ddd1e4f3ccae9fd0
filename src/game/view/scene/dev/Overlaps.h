#pragma once
// The overlap check of a drawn screen: the texts and buttons that can be seen (visible, not faded
// out, inside the clipping of their containers, not under a later backdrop over the whole screen), each pair of them that overlaps without one holding
// the other, and each one that lies partly outside the design area. A button stands for the texts it
// holds, a badge (a card's level, its corner banner, the performance meter) for its picture and
// texts in their whole boxes. The client prints the findings of its last frame with `--overlaps`.
#include <string>
#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/display/Geometry.h"

namespace game::view::scene::dev {

struct OverlapItem {
    platform::DisplayObjectPtr object;
    std::string label;        // `text "Start"`, `button game.view.element.button.Text "OK"`, `badge card.big.front.Level "4"`
    platform::Bounds box;     // in stage points, clipped by the containers around it
    std::vector<const platform::DisplayObject*> ancestors;
};

struct OverlapFinding {
    std::string first;
    std::string second;  // empty: `first` lies partly outside the design area
    platform::Bounds area;
    std::string describe() const;
};

// The texts and buttons seen under `root` on a design area of `width` by `height` points: those under
// a nearly opaque backdrop over the whole area are not seen.
std::vector<OverlapItem> overlapItems(const platform::DisplayObjectPtr& root, double width, double height);
// Pairs that overlap by more than `tolerance` points both ways, and items reaching more than
// `tolerance` points past the design area of `width` by `height` points.
std::vector<OverlapFinding> findOverlaps(const platform::DisplayObjectPtr& root, double width, double height,
                                         double tolerance = 2);

}  // namespace game::view::scene::dev
