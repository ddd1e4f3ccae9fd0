#pragma once
// The palace taxes: their reload and the collection with its gold animation.
#include <functional>
#include <memory>

#include "game/controller/Reloadable.h"

namespace game::view::element {
class ResourceBar;
}

namespace game::controller {

// The palace view's side of a collection.
class PalaceView {
public:
    virtual ~PalaceView() = default;
    virtual void animateGoldGain(double gold, std::function<void()> onComplete) = 0;
};

// A screen with the resource bar in its foreground (the city).
class ResourceBarHolder {
public:
    virtual ~ResourceBarHolder() = default;
    virtual std::shared_ptr<view::element::ResourceBar> getResourceBar() const = 0;
};

class Taxes : public Reloadable {
public:
    using Reloadable::Reloadable;
    // "Palace.get", then the values only (a stopped tick stays stopped).
    void reloadData(Callback callback) override;
    // Stops the tax tick, then "Palace.collect"; the collected gold flies from (startX, startY) to the
    // city's resource bar when there is one, otherwise the purse is updated at once.
    void collect(const std::shared_ptr<PalaceView>& palaceView, double startX, double startY);
};

}  // namespace game::controller
