#pragma once
// The base of the virtualised list's items: a tappable area of a given size that builds its heavy
// views when loaded and drops them when unloaded, through hooks that subclasses implement. The two
// hooks always alternate.
#include <functional>
#include <memory>

#include "core/TouchHandler.h"
#include "core/application/Model.h"
#include "platform/display/Group.h"
#include "platform/display/Shapes.h"

namespace core::widget::scrollListVertical {

class Item : public platform::Group {
public:
    using Model = core::application::ModelPtr;
    using TapFunction = std::function<void(const Model& model)>;

    static std::shared_ptr<Item> create(double width, double height, Model model = nullptr, TapFunction onTap = {});

    Item(double width, double height, Model model, TapFunction onTap);

    // None, or whether the item may react to the player now.
    std::function<bool()> shouldInteractCallback;

    void load();
    void unload();
    bool isLoaded() const { return loaded; }

    void addTouchListener(const std::string& name, core::TouchListener onCall);
    void removeTouchListener(const std::string& name, const core::TouchListener& onCall = nullptr);
    bool hasTouchListener(const std::string& name) const;
    // The touch under way gives the item no hold (its rest goes elsewhere).
    void cancelTouch();

    const Model& getModel() const { return model; }
    double itemWidth() const { return width_; }
    double itemHeight() const { return height_; }

    const char* typeName() const override { return "core.widget.scrollListVertical.Item"; }

protected:
    // Makes the hit rectangle and the touch handler; create() of every subclass calls it.
    void build();

    virtual void loadResources() {}
    virtual void unloadResources() {}
    // The tap action: nothing (not claimed) when shouldInteract() is false, else onTapFunc(model).
    virtual bool onTap(const core::TouchEvent& event);
    virtual bool shouldInteract() const;
    // On removal: drops the tap listener and the tap function.
    virtual void finalize();
    void onRemove() override;

    bool loaded = false;
    TapFunction onTapFunc;
    std::unique_ptr<core::TouchHandler> touchHandler;
    Model model;

private:
    double width_, height_;
};

}  // namespace core::widget::scrollListVertical
