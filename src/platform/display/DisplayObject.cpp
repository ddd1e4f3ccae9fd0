#include "platform/display/DisplayObject.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "platform/display/Display.h"
#include "platform/display/Group.h"
#include "platform/display/Snapshot.h"
#include "platform/runtime/Runtime.h"

namespace platform {

namespace {

std::map<std::uint64_t, DisplayObject*>& registry() {
    static std::map<std::uint64_t, DisplayObject*> live;
    return live;
}
std::uint64_t nextSerial = 1;
DisplayObject::LifeHook madeHook, destroyedHook;

constexpr std::string_view EFFECT_PREFIX = "fill.effect.";

double clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

}  // namespace

std::optional<BlendMode> blendModeFromName(std::string_view name) {
    if (name == "normal") return BlendMode::Normal;
    if (name == "add") return BlendMode::Add;
    if (name == "multiply") return BlendMode::Multiply;
    if (name == "screen") return BlendMode::Screen;
    return std::nullopt;
}

DisplayObject::DisplayObject() : serial_(nextSerial++) {
    registry().emplace(serial_, this);
    if (madeHook) madeHook(serial_);
}

DisplayObject::~DisplayObject() {
    registry().erase(serial_);
    if (destroyedHook) destroyedHook(serial_);
}

void DisplayObject::setLifeHooks(LifeHook made, LifeHook destroyed) {
    madeHook = std::move(made);
    destroyedHook = std::move(destroyed);
}

std::vector<DisplayObjectPtr> DisplayObject::liveObjects() {
    std::vector<DisplayObjectPtr> out;
    out.reserve(registry().size());
    for (const auto& [serial, object] : registry())
        if (auto p = object->weak_from_this().lock()) out.push_back(std::move(p));
    return out;
}

std::size_t DisplayObject::liveCount() { return registry().size(); }

void placeOnStage(const DisplayObjectPtr& object) {
    if (object && Display::exists() && !object->parent()) Display::current().stage()->insert(object);
}

// ---- masks and filters ----

void DisplayObject::setMask(const std::string& path) { mask_ = MaskSource{path, nullptr, nullptr}; }

void DisplayObject::setMask(TexturePtr texture) {
    if (!texture) {
        mask_.reset();
        return;
    }
    mask_ = MaskSource{{}, std::move(texture), nullptr};
}

void DisplayObject::clearMask() { mask_.reset(); }

bool DisplayObject::computeMask(RenderContext& ctx, const Matrix& world, Mask& out) {
    MaskSource& m = *mask_;
    if (!m.path.empty() && m.loadedBy != &ctx.renderer) {
        m.loadedBy = &ctx.renderer;
        m.texture = ctx.renderer.loadTexture(ctx.display ? ctx.display->resolveImagePath(m.path) : m.path);
    }
    if (!m.texture || m.texture->width() <= 0 || m.texture->height() <= 0) return false;
    const double mw = m.texture->width(), mh = m.texture->height();
    const Matrix maskToTarget = world * localOffset() * Matrix::translate(maskX, maskY) * Matrix::rotate(maskRotation) *
                                Matrix::scale(maskScaleX, maskScaleY) * Matrix::translate(-mw / 2, -mh / 2) *
                                Matrix::scale(mw, mh);
    if (!maskToTarget.invertible()) return false;
    const Matrix inv = maskToTarget.inverse();
    out.texture = m.texture;
    out.toMaskUv = {float(inv.a), float(inv.c), float(inv.tx), float(inv.b), float(inv.d), float(inv.ty)};
    return true;
}

// ---- tree ----

std::shared_ptr<Group> DisplayObject::parent() const {
    if (!parent_) return nullptr;
    return std::static_pointer_cast<Group>(parent_->weak_from_this().lock());
}

void DisplayObject::toFront() {
    if (!parent_) return;
    auto& kids = parent_->children_;
    auto it = std::find_if(kids.begin(), kids.end(), [this](const DisplayObjectPtr& c) { return c.get() == this; });
    if (it == kids.end()) return;
    std::rotate(it, it + 1, kids.end());
}

void DisplayObject::toBack() {
    if (!parent_) return;
    auto& kids = parent_->children_;
    auto it = std::find_if(kids.begin(), kids.end(), [this](const DisplayObjectPtr& c) { return c.get() == this; });
    if (it == kids.end()) return;
    std::rotate(kids.begin(), it, it + 1);
}

void DisplayObject::removeSelf() {
    if (removed_) return;
    removed_ = true;
    const auto keep = weak_from_this().lock();  // the parent may hold the last reference
    if (parent_) parent_->detach(this);
    onRemove();
    if (Runtime::exists()) Runtime::current().transitions().cancelTarget(this);
    DisplayEvent e;
    e.name = "finalize";
    e.time = Runtime::exists() ? Runtime::current().nowMs() : 0;
    dispatchEvent(std::move(e));
    if (dispatchDepth_ == 0) {
        listeners_.clear();
    } else {
        for (auto& l : listeners_) l.removed = true;
    }
    mask_.reset();
}

// ---- geometry ----

Matrix DisplayObject::nodeMatrix() const {
    return Matrix::translate(x, y) * Matrix::rotate(rotation) * Matrix::scale(xScale, yScale);
}

Matrix DisplayObject::parentWorld() const {
    if (parent_) return parent_->worldMatrix() * parent_->localOffset();
    if (owner_) return static_cast<const Snapshot*>(owner_)->contentFrame();
    return {};
}

Matrix DisplayObject::worldMatrix() const { return parentWorld() * nodeMatrix(); }

Matrix DisplayObject::localOffset() const {
    return Matrix::translate((0.5 - anchorX) * width(), (0.5 - anchorY) * height());
}

Bounds DisplayObject::sizedBox(double w, double h) const {
    Bounds b;
    b.xMin = -anchorX * w;
    b.yMin = -anchorY * h;
    b.xMax = b.xMin + w;
    b.yMax = b.yMin + h;
    b.empty = false;
    return b;
}

Bounds DisplayObject::boundsInNode() const { return sizedBox(width(), height()); }

namespace {
void addCorners(const Matrix& m, const Bounds& b, Bounds& out) {
    if (b.empty) return;
    out.add(m.apply(b.xMin, b.yMin));
    out.add(m.apply(b.xMax, b.yMin));
    out.add(m.apply(b.xMax, b.yMax));
    out.add(m.apply(b.xMin, b.yMax));
}
}  // namespace

Bounds DisplayObject::boundsInParent() const {
    Bounds out;
    addCorners(nodeMatrix(), boundsInNode(), out);
    return out;
}

void DisplayObject::addContentBounds(const Matrix& parentFrame, Bounds& out) const {
    addCorners(parentFrame * nodeMatrix(), boundsInNode(), out);
}

Bounds DisplayObject::contentBounds() const {
    Bounds out;
    const Matrix pw = parentWorld();
    addContentBounds(pw, out);
    if (out.empty) {
        const Point p = (pw * nodeMatrix()).apply(0, 0);
        out.xMin = out.xMax = p.x;
        out.yMin = out.yMax = p.y;
    }
    return out;
}

Point DisplayObject::localToContent(double lx, double ly) const { return (worldMatrix() * localOffset()).apply(lx, ly); }

Point DisplayObject::contentToLocal(double cx, double cy) const {
    return (worldMatrix() * localOffset()).inverse().apply(cx, cy);
}

// ---- events ----

DisplayObject::ListenerId DisplayObject::addEventListener(const std::string& eventName, DisplayListener fn) {
    if (!fn) throw std::invalid_argument("addEventListener: empty listener for \"" + eventName + "\"");
    if (removed_) return 0;
    const ListenerId id = nextListenerId_++;
    listeners_.push_back({id, eventName, std::move(fn)});
    return id;
}

bool DisplayObject::removeEventListener(ListenerId id) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
        if (it->id != id || it->removed) continue;
        if (dispatchDepth_ > 0) it->removed = true;
        else listeners_.erase(it);
        return true;
    }
    return false;
}

void DisplayObject::removeEventListeners(const std::string& eventName) {
    for (auto& l : listeners_)
        if (l.name == eventName) l.removed = true;
    if (dispatchDepth_ == 0) std::erase_if(listeners_, [](const Listener& l) { return l.removed; });
}

bool DisplayObject::hasEventListener(const std::string& eventName) const {
    return std::any_of(listeners_.begin(), listeners_.end(),
                       [&](const Listener& l) { return !l.removed && l.name == eventName; });
}

bool DisplayObject::dispatchEvent(DisplayEvent e) {
    const auto keep = weak_from_this().lock();
    e.target = keep;
    const bool toAll = e.name == "finalize";
    bool handled = false;
    ++dispatchDepth_;
    const std::size_t n = listeners_.size();  // listeners added meanwhile wait for the next event
    for (std::size_t i = 0; i < n && i < listeners_.size(); ++i) {
        if (listeners_[i].removed || listeners_[i].name != e.name) continue;
        const DisplayListener fn = listeners_[i].fn;
        bool result = false;
        if (Runtime::exists()) Runtime::current().guard([&] { result = fn(e); }, "display listener");
        else result = fn(e);
        if (result) {
            handled = true;
            if (!toAll) break;
        }
    }
    if (--dispatchDepth_ == 0) std::erase_if(listeners_, [](const Listener& l) { return l.removed; });
    return handled;
}

// ---- tweening ----

namespace {
double* pathField(QuadPath& p, std::string_view name) {
    if (name == "path.x1") return &p.x1;
    if (name == "path.y1") return &p.y1;
    if (name == "path.x2") return &p.x2;
    if (name == "path.y2") return &p.y2;
    if (name == "path.x3") return &p.x3;
    if (name == "path.y3") return &p.y3;
    if (name == "path.x4") return &p.x4;
    if (name == "path.y4") return &p.y4;
    return nullptr;
}
}  // namespace

bool DisplayObject::tweenGet(std::string_view property, double& out) const {
    auto& self = const_cast<DisplayObject&>(*this);
    if (property == "x") out = x;
    else if (property == "y") out = y;
    else if (property == "xScale") out = xScale;
    else if (property == "yScale") out = yScale;
    else if (property == "alpha") out = alpha;
    else if (property == "rotation") out = rotation;
    else if (property == "width") out = width();
    else if (property == "height") out = height();
    else if (property == "maskX") out = maskX;
    else if (property == "maskY") out = maskY;
    else if (property == "maskScaleX") out = maskScaleX;
    else if (property == "maskScaleY") out = maskScaleY;
    else if (double* f = pathField(self.path, property)) out = *f;
    else if (property.starts_with(EFFECT_PREFIX)) {
        if (!filter_) return false;
        auto it = filter_->params.find(std::string(property.substr(EFFECT_PREFIX.size())));
        if (it == filter_->params.end()) return false;
        out = it->second;
    } else {
        return false;
    }
    return true;
}

bool DisplayObject::tweenSet(std::string_view property, double value) {
    if (property == "x") x = value;
    else if (property == "y") y = value;
    else if (property == "xScale") xScale = value;
    else if (property == "yScale") yScale = value;
    else if (property == "alpha") alpha = clamp01(value);
    else if (property == "rotation") rotation = value;
    else if (property == "width") setWidth(value);
    else if (property == "height") setHeight(value);
    else if (property == "maskX") maskX = value;
    else if (property == "maskY") maskY = value;
    else if (property == "maskScaleX") maskScaleX = value;
    else if (property == "maskScaleY") maskScaleY = value;
    else if (double* f = pathField(path, property)) *f = value;
    else if (property.starts_with(EFFECT_PREFIX)) {
        if (!filter_) return false;
        filter_->params[std::string(property.substr(EFFECT_PREFIX.size()))] = static_cast<float>(value);
    } else {
        return false;
    }
    return true;
}

// ---- drawing and hits ----

Color DisplayObject::drawColor(double a) const {
    const float fa = static_cast<float>(clamp01(a) * fill.a);
    return {fill.r, fill.g, fill.b, fa};
}

std::array<Vertex, 4> DisplayObject::boxQuad(const Matrix& world, double w, double h, const Color& color,
                                             const std::array<float, 4>& uv, const std::array<double, 4>& part) const {
    const Bounds b = sizedBox(w, h);
    // Corners in the object's frame: top-left, top-right, bottom-right, bottom-left, distorted.
    const Point tl{b.xMin + path.x1, b.yMin + path.y1};
    const Point tr{b.xMax + path.x4, b.yMin + path.y4};
    const Point br{b.xMax + path.x3, b.yMax + path.y3};
    const Point bl{b.xMin + path.x2, b.yMax + path.y2};
    auto at = [&](double s, double t) {
        const Point top{tl.x + (tr.x - tl.x) * s, tl.y + (tr.y - tl.y) * s};
        const Point bottom{bl.x + (br.x - bl.x) * s, bl.y + (br.y - bl.y) * s};
        return world.apply(top.x + (bottom.x - top.x) * t, top.y + (bottom.y - top.y) * t);
    };
    const auto [s0, t0, s1, t1] = part;
    const Point p0 = at(s0, t0), p1 = at(s1, t0), p2 = at(s1, t1), p3 = at(s0, t1);
    return {Vertex{float(p0.x), float(p0.y), uv[0], uv[1], color}, Vertex{float(p1.x), float(p1.y), uv[2], uv[1], color},
            Vertex{float(p2.x), float(p2.y), uv[2], uv[3], color}, Vertex{float(p3.x), float(p3.y), uv[0], uv[3], color}};
}

void DisplayObject::render(RenderContext& ctx, const Matrix& parentFrame, double parentAlpha) {
    if (!isVisible || alpha <= 0) return;
    const double a = parentAlpha * clamp01(alpha);
    const Matrix world = parentFrame * nodeMatrix();
    const Mask* outer = ctx.mask;
    Mask own;
    if (mask_ && computeMask(ctx, world, own)) ctx.mask = &own;
    drawSelf(ctx, world, a);
    ctx.mask = outer;
}

bool DisplayObject::hitTest(const Point& p, const Matrix& parentFrame, std::vector<DisplayObjectPtr>& hits) {
    if (!hitTestable()) return false;
    const Matrix world = parentFrame * nodeMatrix();
    if (!world.invertible()) return false;
    const Point l = world.inverse().apply(p);
    if (!boundsInNode().contains(l.x, l.y)) return false;
    if (auto self = weak_from_this().lock()) hits.push_back(std::move(self));
    return true;
}

}  // namespace platform
