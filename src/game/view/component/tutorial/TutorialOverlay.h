#pragma once
// The base of every tutorial step and screen help overlay: a group at the top of the stage that
// dims the screen or not and blocks touches or not, lifts chosen objects of the screen above the
// dimming (highlighted: seen, not touchable) or above the touch blocker (clickable: usable), shows
// text boxes, can wait for a tap anywhere, and at the end of the step puts every lifted object back
// where it was and asks the tutorial controller for the next step.
//
// Children, bottom to top: the background layer (the dimming, then the highlighted objects, each
// new one on top; an optional mask applies to the whole layer), the foreground layer (a clear
// rectangle, then the clickable objects), then what the step inserts (text boxes, fingers, the
// click layer of tap to continue).
//
// A lifted object keeps its place and size on the screen. Its record (former parent and child
// index) holds both weakly and is dropped when the object is removed, so a restore never touches
// a removed object; a restore whose former parent was removed meanwhile removes the object too.
//
// Steps are made with create<Step>(...): the step's constructor passes its options on, then the
// base builds the layers and puts the overlay on the stage, then the step's build() runs.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/TouchHandler.h"
#include "game/view/component/tutorial/TutorialTextBox.h"
#include "platform/display/Group.h"
#include "platform/display/Shapes.h"

namespace game::controller {
class Tutorial;
}

namespace game::view::component::tutorial {

struct TutorialOverlayOptions {
    std::optional<double> x{}, y{};           // 0, 0
    std::optional<double> width{}, height{};  // the content size
    std::optional<bool> hasTinting{};         // true: black at alpha 0.53, else 0.01
    std::optional<bool> isClickBlocking{};    // true: both layers take every touch and tap
    std::optional<bool> keepOverlays{};       // false; read by the battle steps
};

// A key of the translation category "tutorial", with the placeholder values when it has any.
struct LocaKey {
    std::string key;
    nlohmann::json replacer;
    LocaKey(std::string k, nlohmann::json r = nullptr) : key(std::move(k)), replacer(std::move(r)) {}
    LocaKey(const char* k) : key(k ? k : "") {}
};

class TutorialOverlay : public platform::Group {
public:
    static constexpr double TINT_ALPHA = 0.53;
    static constexpr double CLEAR_ALPHA = 0.01;
    static constexpr double MASK_BORDER = 3;
    static constexpr double FULL_SCREEN_BACKGROUND_WIDTH = 1367;
    static constexpr const char* LEFT_OBJECTS_ERROR = "Closing tutorial overlay, but there's still some objects in it: ";

    template <class T, class... A>
    static std::shared_ptr<T> create(A&&... args) {
        auto overlay = platform::makeDisplayObject<T>(std::forward<A>(args)...);
        TutorialOverlay& base = *overlay;
        base.construct();
        try {
            base.build();
        } catch (...) {
            // A step that cannot be built leaves nothing on the screen.
            base.restoreAll();
            overlay->removeSelf();
            throw;
        }
        return overlay;
    }

    TutorialOverlay(std::shared_ptr<controller::Tutorial> tutorialController, TutorialOverlayOptions options = {});
    ~TutorialOverlay() override;

    void addMask(const std::string& fileName, double scaleX = 1, double scaleY = 1);
    void addHighlighted(const platform::DisplayObjectPtr& displayObject);
    void addClickable(const platform::DisplayObjectPtr& displayObject);
    // Steps override it to react to the triggers the game sends.
    virtual void customTrigger(const std::string& trigger, const nlohmann::json& data);
    // Runs as the overlay is removed: reports every object still lifted (it goes with the overlay).
    void finalize();

    const std::shared_ptr<platform::Group>& getBackgroundLayer() const { return bgGroup; }
    const std::shared_ptr<platform::Group>& getForegroundLayer() const { return fgGroup; }
    const std::shared_ptr<TutorialTextBox>& getTextBox() const { return textBox; }
    const std::shared_ptr<platform::Group>& getClickLayer() const { return clickLayer; }
    bool isTapToContinue() const { return tapToContinue; }
    bool isLifted(const platform::DisplayObject* displayObject) const;
    std::size_t liftedCount() const { return records.size(); }
    const TutorialOverlayOptions& getOptions() const { return options; }
    const char* typeName() const override { return "game.view.component.tutorial.TutorialOverlay"; }

protected:
    // The step's own construction, after the base has built the layers and placed the overlay.
    virtual void build() {}
    // Ends the step: cancels the tagged transitions, puts the lifted objects back and asks the
    // controller for the next step.
    virtual void nextStep();
    void restore(const platform::DisplayObjectPtr& displayObject);
    // Restores every lifted object and removes both layers and the current text box.
    void restoreAll();
    void addClickLayer();
    virtual void onClick();
    void addTextBox(const LocaKey& locakey, BoxPosition xOffsetOrAlignment = TutorialTextBox::STANDARD_X_OFFSET,
                    BoxPosition yOffsetOrAlignment = TutorialTextBox::STANDARD_Y_OFFSET, bool delayAppearance = false,
                    double textHeightOffset = 0);
    void addTextBoxTapToContinue(const LocaKey& locakey, BoxPosition xOffsetOrAlignment = TutorialTextBox::STANDARD_X_OFFSET,
                                 BoxPosition yOffsetOrAlignment = TutorialTextBox::STANDARD_Y_OFFSET,
                                 bool delayAppearance = false, double textHeightOffset = 0);
    // A tap-to-continue box in the wider free strip beside what the step shows, as wide as that
    // strip leaves room for and centred in it.
    void addTextBoxTapToContinueBeside(const LocaKey& locakey, const platform::DisplayObjectPtr& shown,
                                       bool delayAppearance = false);
    void setAnimationTagToCancelOnContinue(const std::string& tag) { animationTagToCancelOnContinue = tag; }
    void onRemove() override;

    std::shared_ptr<controller::Tutorial> getController() const { return controller.lock(); }

    std::weak_ptr<controller::Tutorial> controller;
    std::shared_ptr<TutorialTextBox> textBox;
    TutorialOverlayOptions options;
    std::shared_ptr<platform::Group> bgGroup, fgGroup;

private:
    struct Record {
        std::weak_ptr<platform::DisplayObject> object;
        const platform::DisplayObject* key = nullptr;
        std::weak_ptr<platform::Group> parent;
        std::optional<int> index;
        platform::DisplayObject::ListenerId removalListener = 0;
    };

    void construct();
    void lift(const platform::DisplayObjectPtr& displayObject, const std::shared_ptr<platform::Group>& layer);
    void restoreLifted();
    void openTextBox(const LocaKey& locakey, const BoxPosition& x, const BoxPosition& y, bool delayAppearance,
                     double textHeightOffset, bool tapToContinueBox, double boxWidth = TutorialTextBox::BOX_WIDTH);
    std::shared_ptr<platform::Rect> layerRect(double alpha) const;

    std::vector<Record> records;
    std::shared_ptr<platform::Group> clickLayer;
    std::unique_ptr<core::TouchHandler> clickHandler;
    bool tapToContinue = false;
    std::optional<std::string> animationTagToCancelOnContinue;
};

}  // namespace game::view::component::tutorial
