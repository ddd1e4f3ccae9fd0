/*
 * Keeps a group's children in a vector of slots, and draws, hit tests, measures and reorders them.
 * A child knows its own slot, so detaching it needs no search; that can leave a null hole, which
 * compact closes when no walk is going over the vector. Drawing runs from the first slot up and
 * hit testing from the last down, both with the frame made of parent frame, node matrix and local
 * offset. Children detached during a walk go to a list shared by all groups. Container reuses
 * these walks and adds a clip and a box test.
 */
#include "platform/display/Group.h"
#include "platform/runtime/TracedError.h"

#include <algorithm>
#include <stdexcept>

namespace platform {

namespace {
// Children taken out of a group while it is walked (drawn or hit tested). One of them may be the
// object being drawn, so they live until the outermost walk of any group ends.
std::vector<DisplayObjectPtr>& takenOut() {
    static std::vector<DisplayObjectPtr> objects;
    return objects;
}
// Walks in progress over all groups together, nested ones included; walking_ counts those of a
// single group.
int walks = 0;

void endWalk() {
    if (--walks > 0 || takenOut().empty()) return;
    // Releasing may run destructors that change the tree: the list is emptied first.
    const auto released = std::move(takenOut());
    // A moved-from vector is valid but not guaranteed to be empty. `released` frees its objects
    // after this line, on return.
    takenOut().clear();
}
}  // namespace

std::shared_ptr<Group> Group::create() { return makeDisplayObject<Group>(); }

// Children can outlive the group through other owners, and parent_ is a plain pointer, so it is
// cleared here to keep it from dangling.
Group::~Group() {
    for (const auto& c : children_)
        if (c && c->parent_ == this) c->parent_ = nullptr;
}

// Const lookups call this too, hence the mutable members. {A, null, B} becomes {A, B}, and B's
// slot_ goes from 2 to 1. A walk goes by slot number, so closing holes under it would make it miss
// children.
bool Group::compact() const {
    if (holes_ == 0) return true;
    if (walking_ > 0) return false;
    std::erase(children_, nullptr);
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->slot_ = i;
    holes_ = 0;
    return true;
}

// Without holes, position and slot differ by one. Otherwise only live children count: in {A, null,
// B} index 2 gives slot 2. Callers keep the index at 1 or above.
std::size_t Group::slotOf(int index) const {
    if (compact()) return static_cast<std::size_t>(index - 1);
    int seen = 0;
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i] && ++seen == index) return i;
    return children_.size();
}

void Group::insert(const DisplayObjectPtr& child) { insert(numChildren() + 1, child); }

void Group::insert(int index, const DisplayObjectPtr& child) {
    if (!child) throw std::invalid_argument("Group::insert: no object");
    if (isRemoved()) throw LogicError("Group::insert: the group was removed");
    if (child->isRemoved()) throw LogicError("Group::insert: the object was removed");
    if (child->owner_) throw LogicError("Group::insert: a snapshot's group cannot move");
    // Climbs through the parents, and through owner_ where there is no parent, so a cycle across a
    // snapshot is caught too.
    for (const DisplayObject* g = this; g; g = g->parent_ ? static_cast<const DisplayObject*>(g->parent_) : g->owner_)
        if (g == child.get()) throw LogicError("Group::insert: an object cannot hold itself");
    // `child` is a reference and may name the very slot that detach empties; the copy keeps the
    // object alive.
    const DisplayObjectPtr keep = child;
    if (child->parent_) child->parent_->detach(child.get());
    // Counted after detaching, since the child may come from this same group: with {A, B, C},
    // insert(3, A) finds two children left and puts A on top.
    const int count = numChildren();
    if (index > count) {
        keep->slot_ = children_.size();
        children_.push_back(keep);
    } else {
        const std::size_t at = slotOf(std::max(index, 1));
        children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(at), keep);
        // The insertion moved everything from `at` upwards by one slot, so those children need new
        // numbers.
        for (std::size_t i = at; i < children_.size(); ++i)
            if (children_[i]) children_[i]->slot_ = i;
    }
    keep->parent_ = this;
    invalidateContent();
}

bool Group::detach(const DisplayObject* child) {
    if (!child || child->parent_ != this) return false;
    const std::size_t slot = child->slot_;
    if (slot >= children_.size() || children_[slot].get() != child) return false;
    DisplayObjectPtr keep = std::move(children_[slot]);  // may be the last reference
    keep->parent_ = nullptr;
    // While the children are walked the one being drawn may be this one: it lives until the walk ends.
    if (walking_ > 0) takenOut().push_back(std::move(keep));
    // The slot just emptied is not yet counted in holes_, so only older holes below it are
    // subtracted. Detaching B from {A, null, B} leaves {A} and brings holes_ from 1 to 0.
    if (slot + 1 == children_.size() && walking_ == 0) {
        children_.pop_back();
        while (!children_.empty() && !children_.back()) {
            children_.pop_back();
            --holes_;
        }
    } else {
        ++holes_;
        // Compacting visits every slot, so it waits until more than half are holes: 17 holes in 33
        // slots start it, 17 in 34 do not.
        if (holes_ > 16 && holes_ * 2 > children_.size()) compact();
    }
    invalidateContent();
    return true;
}

// The child must belong to this group, as slot_ is used unchecked. Its old slot becomes a hole and
// it is appended, so the others need not shift.
void Group::moveToFront(DisplayObject* child) {
    const std::size_t slot = child->slot_;
    if (slot + 1 == children_.size()) return;
    DisplayObjectPtr keep = std::move(children_[slot]);
    ++holes_;
    keep->slot_ = children_.size();
    children_.push_back(std::move(keep));
    if (holes_ > 16 && holes_ * 2 > children_.size()) compact();
    invalidateContent();
}

void Group::moveToBack(DisplayObject* child) {
    // detach empties this slot, so the copy holds the child until it is inserted again.
    const DisplayObjectPtr keep = children_[child->slot_];
    detach(child);
    // Asked after the detach, slotOf(1) gives the lowest remaining child, or the end of the vector
    // when none is left.
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(slotOf(1)), keep);
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i]) children_[i]->slot_ = i;
    keep->parent_ = this;
    invalidateContent();
}

bool Group::remove(int index) {
    auto c = child(index);
    if (!c) return false;
    c->removeSelf();
    return true;
}

DisplayObjectPtr Group::child(int index) const {
    if (index < 1 || index > numChildren()) return nullptr;
    return children_[slotOf(index)];
}

std::vector<DisplayObjectPtr> Group::children() const {
    std::vector<DisplayObjectPtr> out;
    out.reserve(children_.size() - holes_);
    for (const auto& c : children_)
        if (c) out.push_back(c);
    return out;
}

// Holes that cannot be closed now are left out of the count: B in {A, null, B} has index 2.
std::optional<int> Group::indexOf(const DisplayObject* c) const {
    if (!c || c->parent_ != this) return std::nullopt;
    if (compact()) return static_cast<int>(c->slot_ + 1);
    int index = 0;
    for (std::size_t i = 0; i <= c->slot_ && i < children_.size(); ++i)
        if (children_[i]) ++index;
    return index;
}

Bounds Group::childrenBounds() const {
    Bounds b;
    for (const auto& c : children_)
        if (c) b.add(c->boundsInParent());
    return b;
}

// With anchorX 0.5 and children spanning x from 10 to 30, the shift is -(10 + 0.5 * 20) = -20,
// which centres them on 0.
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
    for (const auto& c : children_)
        if (c) c->addContentBounds(frame, out);
}

void Group::onRemove() { removeChildren(); }

void Group::removeChildren() {
    // Moved out first, so the group already counts as empty while its children are being removed.
    auto kids = std::move(children_);
    children_.clear();
    holes_ = 0;
    for (const auto& c : kids) {
        if (!c) continue;
        // Cleared before removeSelf, so that the child no longer points to a group it has left.
        c->parent_ = nullptr;
        c->removeSelf();
    }
    // A walk may be inside one of these children, so they must not die with `kids`.
    if (walking_ > 0)
        for (auto& c : kids)
            if (c) takenOut().push_back(std::move(c));
}

void Group::renderChildren(RenderContext& ctx, const Matrix& childFrame, double a) {
    // Drawing runs no listener of this group's children, but a snapshot emptying its canvas runs
    // "finalize" listeners that may change the tree: index (holes stay open meanwhile; a child
    // taken out lives on until the walk ends). An error while drawing one child skips that child only.
    ++walking_;
    ++walks;
    for (std::size_t i = 0; i < children_.size(); ++i) {
        DisplayObject* c = children_[i].get();
        if (!c) continue;
        const Mask* mask = ctx.mask;
        try {
            c->render(ctx, childFrame, a);
        } catch (...) {
            // A child's render can point ctx.mask at a Mask in its own stack frame. After a throw
            // that frame is gone, so the earlier pointer is put back.
            ctx.mask = mask;
            c->reportDrawError();
        }
    }
    --walking_;
    // Detaching and moving to the front could not close holes during the walk, so the check is
    // made again here.
    if (holes_ > 16 && holes_ * 2 > children_.size()) compact();
    endWalk();
}

void Group::render(RenderContext& ctx, const Matrix& parentFrame, double parentAlpha) {
    if (!isVisible || alpha <= 0) return;
    const double a = parentAlpha * std::clamp(alpha, 0.0, 1.0);
    const Matrix world = parentFrame * nodeMatrix();
    const Mask* outer = ctx.mask;
    Mask own;
    // `own` must outlive the drawing of the children, and the outer mask returns before it goes
    // out of scope.
    if (hasMask() && computeMask(ctx, world, own)) ctx.mask = &own;
    renderChildren(ctx, world * localOffset(), a);
    ctx.mask = outer;
}

bool Group::hitTestChildren(const Point& p, const Matrix& childFrame, std::vector<DisplayObjectPtr>& hits) {
    bool any = false;
    ++walking_;
    ++walks;
    // Topmost child first, and a hit does not stop the loop, so `hits` lists upper children before
    // lower ones.
    for (std::size_t i = children_.size(); i-- > 0;) {
        if (i >= children_.size()) continue;  // the group shrank meanwhile
        DisplayObject* c = children_[i].get();
        if (c && c->hitTest(p, childFrame, hits)) any = true;
    }
    --walking_;
    endWalk();
    return any;
}

bool Group::hitTest(const Point& p, const Matrix& parentFrame, std::vector<DisplayObjectPtr>& hits) {
    if (!hitTestable()) return false;
    const Matrix world = parentFrame * nodeMatrix();
    if (!hitTestChildren(p, world * localOffset(), hits)) return false;
    // Added after its children, so the deepest object comes first. A group is hit only through a
    // child.
    if (auto self = weak_from_this().lock()) hits.push_back(std::move(self));
    return true;
}

// ---- Container ----

std::shared_ptr<Container> Container::create(double width, double height) {
    return makeDisplayObject<Container>(width, height);
}

Matrix Container::localOffset() const {
    // Shifts the children's origin to the centre of the box: with width 100, anchorX 0 gives 50
    // and anchorX 0.5 gives 0.
    return Matrix::translate((0.5 - anchorX) * width_, (0.5 - anchorY) * height_);
}

void Container::addContentBounds(const Matrix& parentFrame, Bounds& out) const {
    // Goes past Group's version, which would add the children one by one.
    DisplayObject::addContentBounds(parentFrame, out);
}

void Container::render(RenderContext& ctx, const Matrix& parentFrame, double parentAlpha) {
    if (!isVisible || alpha <= 0) return;
    const double a = parentAlpha * std::clamp(alpha, 0.0, 1.0);
    const Matrix world = parentFrame * nodeMatrix();
    const Bounds box = sizedBox(width_, height_);
    // The clip is the upright box around the four transformed corners, so a 100 by 100 container
    // turned by 45 degrees clips to about 141 by 141.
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
    // inverse() answers the identity for a matrix it cannot invert, which would test the point
    // against the wrong place.
    if (!world.invertible()) return false;
    const Point l = world.inverse().apply(p);
    if (!sizedBox(width_, height_).contains(l.x, l.y)) return false;
    if (!hitTestChildren(p, world * localOffset(), hits)) return false;
    if (auto self = weak_from_this().lock()) hits.push_back(std::move(self));
    return true;
}

}  // namespace platform
