#include "platform/display/Group.h"
#include "platform/runtime/TracedError.h"

#include <algorithm>
#include <stdexcept>

namespace platform {

std::shared_ptr<Group> Group::create() { return makeDisplayObject<Group>(); }

Group::~Group() {
    for (const auto& c : children_)
        if (c->parent_ == this) c->parent_ = nullptr;
}

void Group::insert(const DisplayObjectPtr& child) { insert(numChildren() + 1, child); }

void Group::insert(int index, const DisplayObjectPtr& child) {
    if (!child) throw std::invalid_argument("Group::insert: no object");
    if (isRemoved()) throw LogicError("Group::insert: the group was removed");
    if (child->isRemoved()) throw LogicError("Group::insert: the object was removed");
    if (child->owner_) throw LogicError("Group::insert: a snapshot's group cannot move");
    for (const DisplayObject* g = this; g; g = g->parent_ ? static_cast<const DisplayObject*>(g->parent_) : g->owner_)
        if (g == child.get()) throw LogicError("Group::insert: an object cannot hold itself");
    const DisplayObjectPtr keep = child;
    if (child->parent_) child->parent_->detach(child.get());
    const std::size_t at = index < 1 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(index - 1), children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(at), keep);
    keep->parent_ = this;
}

bool Group::detach(const DisplayObject* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](const DisplayObjectPtr& c) { return c.get() == child; });
    if (it == children_.end()) return false;
    const DisplayObjectPtr keep = *it;  // may be the last reference; released by the caller's scope
    keep->parent_ = nullptr;
    children_.erase(it);
    return true;
}

bool Group::remove(int index) {
    auto c = child(index);
    if (!c) return false;
    c->removeSelf();
    return true;
}

DisplayObjectPtr Group::child(int index) const {
    if (index < 1 || index > numChildren()) return nullptr;
    return children_[static_cast<std::size_t>(index - 1)];
}

std::optional<int> Group::indexOf(const DisplayObject* c) const {
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == c) return static_cast<int>(i + 1);
    return std::nullopt;
}

Bounds Group::childrenBounds() const {
    Bounds b;
    for (const auto& c : children_) b.add(c->boundsInParent());
    return b;
}

Matrix Group::localOffset() const {
    if (!anchorChildren) return {};
    const Bounds b = childrenBounds();
    if (b.empty) return {};
    return Matrix::translate(-(b.xMin + anchorX * b.width()), -(b.yMin + anchorY * b.height()));
}

Bounds Group::boundsInNode() const {
    Bounds b = childrenBounds();
    if (b.empty) return b;
    const Matrix o = localOffset();
    b.xMin += o.tx; b.xMax += o.tx;
    b.yMin += o.ty; b.yMax += o.ty;
    return b;
}

void Group::addContentBounds(const Matrix& parentFrame, Bounds& out) const {
    const Matrix frame = parentFrame * nodeMatrix() * localOffset();
    for (const auto& c : children_) c->addContentBounds(frame, out);
}

void Group::onRemove() {
    auto kids = std::move(children_);
    children_.clear();
    for (const auto& c : kids) {
        c->parent_ = nullptr;
        c->removeSelf();
    }
}

void Group::renderChildren(RenderContext& ctx, const Matrix& childFrame, double a) {
    // Drawing runs no listener of this group's children, but a snapshot emptying its canvas runs
    // "finalize" listeners that may change the tree: index, and hold each child while it draws.
    for (std::size_t i = 0; i < children_.size(); ++i) {
        const DisplayObjectPtr c = children_[i];
        c->render(ctx, childFrame, a);
    }
}

void Group::render(RenderContext& ctx, const Matrix& parentFrame, double parentAlpha) {
    if (!isVisible || alpha <= 0) return;
    const double a = parentAlpha * std::clamp(alpha, 0.0, 1.0);
    const Matrix world = parentFrame * nodeMatrix();
    const Mask* outer = ctx.mask;
    Mask own;
    if (hasMask() && computeMask(ctx, world, own)) ctx.mask = &own;
    renderChildren(ctx, world * localOffset(), a);
    ctx.mask = outer;
}

bool Group::hitTestChildren(const Point& p, const Matrix& childFrame, std::vector<DisplayObjectPtr>& hits) {
    bool any = false;
    for (std::size_t i = children_.size(); i-- > 0;)
        if (children_[i]->hitTest(p, childFrame, hits)) any = true;
    return any;
}

bool Group::hitTest(const Point& p, const Matrix& parentFrame, std::vector<DisplayObjectPtr>& hits) {
    if (!hitTestable()) return false;
    const Matrix world = parentFrame * nodeMatrix();
    if (!hitTestChildren(p, world * localOffset(), hits)) return false;
    if (auto self = weak_from_this().lock()) hits.push_back(std::move(self));
    return true;
}

// ---- Container ----

std::shared_ptr<Container> Container::create(double width, double height) {
    return makeDisplayObject<Container>(width, height);
}

Matrix Container::localOffset() const {
    return Matrix::translate((0.5 - anchorX) * width_, (0.5 - anchorY) * height_);
}

void Container::addContentBounds(const Matrix& parentFrame, Bounds& out) const {
    DisplayObject::addContentBounds(parentFrame, out);
}

void Container::render(RenderContext& ctx, const Matrix& parentFrame, double parentAlpha) {
    if (!isVisible || alpha <= 0) return;
    const double a = parentAlpha * std::clamp(alpha, 0.0, 1.0);
    const Matrix world = parentFrame * nodeMatrix();
    const Bounds box = sizedBox(width_, height_);
    Bounds clip;
    for (const Point& c : {Point{box.xMin, box.yMin}, Point{box.xMax, box.yMin}, Point{box.xMax, box.yMax},
                           Point{box.xMin, box.yMax}})
        clip.add(world.apply(c));
    if (clip.width() <= 0 || clip.height() <= 0) return;  // nothing shows through an empty box
    const Mask* outer = ctx.mask;
    Mask own;
    if (hasMask() && computeMask(ctx, world, own)) ctx.mask = &own;
    ctx.renderer.pushClip({float(clip.xMin), float(clip.yMin), float(clip.width()), float(clip.height())});
    renderChildren(ctx, world * localOffset(), a);
    ctx.renderer.popClip();
    ctx.mask = outer;
}

bool Container::hitTest(const Point& p, const Matrix& parentFrame, std::vector<DisplayObjectPtr>& hits) {
    if (!hitTestable()) return false;
    const Matrix world = parentFrame * nodeMatrix();
    if (!world.invertible()) return false;
    const Point l = world.inverse().apply(p);
    if (!sizedBox(width_, height_).contains(l.x, l.y)) return false;
    if (!hitTestChildren(p, world * localOffset(), hits)) return false;
    if (auto self = weak_from_this().lock()) hits.push_back(std::move(self));
    return true;
}

}  // namespace platform
