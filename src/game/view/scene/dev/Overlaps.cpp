#include "game/view/scene/dev/Overlaps.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/widget/Button.h"
#include "game/view/element/button/Invisible.h"
#include "platform/display/Group.h"
#include "platform/display/Snapshot.h"
#include "platform/display/Text.h"

namespace game::view::scene::dev {

namespace {

// Below this alpha a text or button is not seen.
constexpr double SEEN_ALPHA = 0.1;
// A picture or shape at least this opaque over nearly the whole design area hides what lies under it.
constexpr double COVER_ALPHA = 0.6;
constexpr double COVER_SHARE = 0.9;

platform::Bounds mapped(const platform::Matrix& m, const platform::Bounds& b) {
    platform::Bounds out;
    if (b.empty) return out;
    out.add(m.apply(b.xMin, b.yMin));
    out.add(m.apply(b.xMax, b.yMin));
    out.add(m.apply(b.xMin, b.yMax));
    out.add(m.apply(b.xMax, b.yMax));
    return out;
}

platform::Bounds intersection(const platform::Bounds& a, const platform::Bounds& b) {
    platform::Bounds out;
    if (a.empty || b.empty) return out;
    const double x0 = std::max(a.xMin, b.xMin), y0 = std::max(a.yMin, b.yMin);
    const double x1 = std::min(a.xMax, b.xMax), y1 = std::min(a.yMax, b.yMax);
    if (x1 <= x0 || y1 <= y0) return out;
    out.add(x0, y0);
    out.add(x1, y1);
    return out;
}

// The inked part of a text's box in its own frame: the measured size placed by its alignment.
platform::Bounds textInk(const platform::Text& text) {
    const double w = text.width(), h = text.height();
    const double mw = std::min(text.measuredWidth(), w), mh = std::min(text.measuredHeight(), h);
    const double left = -text.anchorX * w, top = -text.anchorY * h;
    double x0 = left;
    if (text.align() == "center") x0 = left + (w - mw) / 2;
    else if (text.align() == "right") x0 = left + w - mw;
    const double y0 = top + (h - mh) / 2;
    platform::Bounds b;
    b.add(x0, y0);
    b.add(x0 + mw, y0 + mh);
    return b;
}

// Display objects place themselves in stage points (the content of a snapshot through the
// snapshot's frame), so their boxes need no further mapping.
platform::Bounds stageBox(const platform::DisplayObject& object) { return object.contentBounds(); }

platform::Bounds textBox(const platform::Text& text, bool whole) {
    if (whole) return stageBox(text);
    return mapped(text.worldMatrix(), textInk(text));
}

// What of an object is drawn, in stage points: its leaves that are seen (an invisible touch border
// of a button is not). With `whole`, texts count with their whole boxes, not only their ink.
void seenBox(const platform::DisplayObjectPtr& object, double alpha, bool whole, platform::Bounds& out) {
    if (!object || object->isRemoved() || !object->isVisible) return;
    alpha *= object->alpha;
    if (alpha <= 0) return;
    if (auto text = std::dynamic_pointer_cast<platform::Text>(object)) {
        if (text->fill.a * alpha >= SEEN_ALPHA) out.add(textBox(*text, whole));
        return;
    }
    if (auto snapshot = std::dynamic_pointer_cast<platform::Snapshot>(object)) {
        seenBox(snapshot->group(), alpha, whole, out);
        return;
    }
    if (auto group = std::dynamic_pointer_cast<platform::Group>(object)) {
        for (const auto& child : group->children()) seenBox(child, alpha, whole, out);
        return;
    }
    if (object->fill.a * alpha >= SEEN_ALPHA) out.add(stageBox(*object));
}

// Badges: a picture with the texts on it, seen as one item with its whole box, so that what else
// touches the badge is found and its own texts are not.
bool isBadge(const platform::DisplayObject& object) {
    static const char* const BADGES[] = {
        "card.big.front.Level",      // the big card's level
        "card.big.front.MaxInDeck",  // the big card's deck limit
        "card.big.Banner",           // the big card's corner banner with its text
        "tools.PerformanceMeter",    // a fixed box sized for the widest figures it can show
    };
    const std::string type = object.typeName();
    return std::any_of(std::begin(BADGES), std::end(BADGES), [&](const char* b) { return type == b; });
}

std::string firstText(const platform::DisplayObjectPtr& object) {
    if (auto t = std::dynamic_pointer_cast<platform::Text>(object)) return t->text();
    if (auto g = std::dynamic_pointer_cast<platform::Group>(object))
        for (const auto& child : g->children())
            if (child && child->isVisible)
                if (auto s = firstText(child); !s.empty()) return s;
    return {};
}

std::string quoted(std::string s) {
    std::replace(s.begin(), s.end(), '\n', ' ');
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return "\"" + s + "\"";
}

struct Walk {
    double width, height;
    std::vector<OverlapItem> items;
    std::vector<const platform::DisplayObject*> path;

    void visit(const platform::DisplayObjectPtr& object, double alpha, const platform::Bounds& clip) {
        if (!object || object->isRemoved() || !object->isVisible) return;
        alpha *= object->alpha;
        if (alpha <= 0) return;
        if (std::dynamic_pointer_cast<element::button::Invisible>(object)) return;
        if (std::dynamic_pointer_cast<core::widget::Button>(object) || isBadge(*object)) {
            const bool button = !isBadge(*object);
            const std::string label = firstText(object);
            platform::Bounds seen;
            seenBox(object, 1, !button, seen);
            add(object, std::string(button ? "button " : "badge ") + object->typeName() + (label.empty() ? "" : " " + quoted(label)), seen,
                alpha, clip);
            return;  // its texts are its own
        }
        if (auto text = std::dynamic_pointer_cast<platform::Text>(object)) {
            const bool blank = text->text().find_first_not_of(" \n\t") == std::string::npos;
            if (!blank && text->fill.a * alpha >= SEEN_ALPHA) add(object, "text " + quoted(text->text()), textBox(*text, false), alpha, clip);
            return;
        }
        auto group = std::dynamic_pointer_cast<platform::Group>(object);
        auto snapshot = std::dynamic_pointer_cast<platform::Snapshot>(object);
        if (!group && !snapshot) {
            cover(stageBox(*object), alpha * object->fill.a, clip);
            return;
        }
        platform::Bounds inner = clip;
        if (std::dynamic_pointer_cast<platform::Container>(object)) inner = intersection(clip, stageBox(*object));
        if (inner.empty) return;
        path.push_back(object.get());
        if (snapshot) {
            // A snapshot draws only what lies inside its own size.
            const platform::Bounds own = intersection(inner, stageBox(*object));
            if (!own.empty) visit(snapshot->group(), alpha, own);
        } else {
            for (const auto& child : group->children()) visit(child, alpha, inner);
        }
        path.pop_back();
    }

    // A nearly opaque backdrop over (nearly) the whole design area: what was drawn before is hidden.
    void cover(const platform::Bounds& box, double alpha, const platform::Bounds& clip) {
        if (alpha < COVER_ALPHA) return;
        platform::Bounds area;
        area.add(0, 0);
        area.add(width, height);
        const auto seen = intersection(intersection(box, clip), area);
        if (seen.width() * seen.height() >= COVER_SHARE * width * height) items.clear();
    }

    void add(const platform::DisplayObjectPtr& object, std::string label, const platform::Bounds& box, double alpha,
             const platform::Bounds& clip) {
        if (alpha < SEEN_ALPHA || box.empty) return;
        const platform::Bounds seen = intersection(box, clip);
        if (seen.empty) return;
        items.push_back({object, std::move(label), seen, path});
    }
};

bool holds(const OverlapItem& outer, const OverlapItem& inner) {
    return std::find(inner.ancestors.begin(), inner.ancestors.end(), outer.object.get()) != inner.ancestors.end();
}

// The copies of one text that draw its outline or shadow: the same words beside each other in one group.
bool outlineOf(const OverlapItem& a, const OverlapItem& b) {
    return a.label == b.label && !a.ancestors.empty() && !b.ancestors.empty() && a.ancestors.back() == b.ancestors.back();
}

}  // namespace

std::string OverlapFinding::describe() const {
    char where[96];
    std::snprintf(where, sizeof where, " at (%.0f, %.0f)-(%.0f, %.0f)", area.xMin, area.yMin, area.xMax, area.yMax);
    return second.empty() ? first + " reaches outside the design area" + where : first + " overlaps " + second + where;
}

std::vector<OverlapItem> overlapItems(const platform::DisplayObjectPtr& root, double width, double height) {
    Walk walk{width, height};
    platform::Bounds everything;
    everything.add(-1e9, -1e9);
    everything.add(1e9, 1e9);
    walk.visit(root, 1, everything);
    return std::move(walk.items);
}

std::vector<OverlapFinding> findOverlaps(const platform::DisplayObjectPtr& root, double width, double height, double tolerance) {
    const auto items = overlapItems(root, width, height);
    std::vector<OverlapFinding> out;
    for (const auto& item : items) {
        const auto& b = item.box;
        if (b.xMin < -tolerance || b.yMin < -tolerance || b.xMax > width + tolerance || b.yMax > height + tolerance)
            out.push_back({item.label, {}, b});
    }
    for (std::size_t i = 0; i < items.size(); ++i)
        for (std::size_t j = i + 1; j < items.size(); ++j) {
            const auto& a = items[i];
            const auto& b = items[j];
            if (holds(a, b) || holds(b, a) || outlineOf(a, b)) continue;
            const auto common = intersection(a.box, b.box);
            if (common.empty || common.width() <= tolerance || common.height() <= tolerance) continue;
            out.push_back({a.label, b.label, common});
        }
    return out;
}

}  // namespace game::view::scene::dev
