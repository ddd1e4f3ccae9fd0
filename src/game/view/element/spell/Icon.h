/*
 * Keeps the parts and settings of a spell icon between calls. Optional parts are null while
 * absent, and the setters and tooltip methods use that to tell whether there is something to add
 * or remove. Icons come from create, which sets the model and options before build reads them; a
 * default-constructed icon has no frame or picture yet.
 */
#pragma once
// The icon of one spell: frame, picture, mana badge, lock, a one-time highlight pulse, a selection
// glow, a dimmed look and, with a tooltip location, a tooltip with the spell's name and description
// on a hold.
#include <memory>
#include <string>

#include "core/TouchHandler.h"
#include "game/model/hero/Spell.h"
#include "game/view/effect/combat/SpellHighlight.h"
#include "game/view/effect/combat/SpellSelected.h"
#include "game/view/element/card/component/Mana.h"
#include "game/view/element/Tooltip.h"
#include "platform/display/Group.h"
#include "platform/display/Image.h"
#include "platform/display/Shapes.h"

namespace game::view::element::spell {

class Icon : public platform::Group {
public:
    // Side length in the icon's own units; the mask, the lock and the tooltip are placed from it,
    // and so are the texts of Simple.
    static constexpr double SIZE = 90;
    // Serves twice: as the brightness factor of the picture and as the intensity of its
    // desaturation.
    static constexpr double DIM_AMOUNT = 0.6;
    static constexpr double DIM_MS = 400;
    static constexpr double TOOLTIP_FADE_MS = 200;

    // tooltipLocation "top" or "bottom" shows a tooltip on a hold; anything else none.
    static std::shared_ptr<Icon> create(std::shared_ptr<model::hero::Spell> model, bool hideMana = false,
                                        const std::string& tooltipLocation = "none", double manaScale = 0.8);
    Icon() = default;

    // Read only in onHold: clearing it prevents new tooltips on a hold but neither closes an open
    // one nor stops a direct showTooltip call.
    bool canShowTooltip = true;

    void setHighlight(bool state);
    void setSelection(bool state);
    // Needs a built icon, since it uses the picture without a null check; the mana badge may be
    // missing.
    void setDimming(bool isDimmed);
    void setImageMask(const std::string& newMask, double scaleX, double scaleY);

    bool onHold(const core::TouchEvent& event);
    bool onEnd(const core::TouchEvent& event);
    // Both return true only if the call started a fade, not when the tooltip is already in the
    // wanted state.
    bool showTooltip();
    bool hideTooltip();

    // The tooltip's state: "none", "fadingIn", "shown" or "fadingOut".
    const std::string& tooltipState() const { return tooltipState_; }
    const std::shared_ptr<element::Tooltip>& getTooltip() const { return tooltip; }
    const std::shared_ptr<platform::Rect>& getTouchCatcher() const { return catcher_; }
    const std::shared_ptr<effect::combat::SpellHighlight>& getHighlight() const { return highlight; }
    const std::shared_ptr<effect::combat::SpellSelected>& getSelection() const { return selection; }
    // Null when the icon was created with hideMana.
    const std::shared_ptr<card::component::Mana>& getMana() const { return mana; }
    const std::shared_ptr<platform::Image>& getImage() const { return image; }
    const std::shared_ptr<platform::Image>& getFrame() const { return frame; }
    // Null, like the lock itself, unless the spell was locked when the icon was built.
    const platform::DisplayObjectPtr& getLockDarkening() const { return lockDarkening_; }
    const std::shared_ptr<platform::Image>& getLock() const { return locked; }
    const std::shared_ptr<core::TouchHandler>& getTouchHandler() const { return touchHandler; }
    const char* typeName() const override { return "spell.Icon"; }

protected:
    void onRemove() override;

private:
    void build();
    void layTouchCatcher();
    void removeTouchCatcher();

    std::string transitionTag;
    std::shared_ptr<model::hero::Spell> model;
    std::shared_ptr<card::component::Mana> mana;
    bool hideMana = false;
    double manaScale = 0.8;
    std::shared_ptr<platform::Image> locked;
    // Held by the base type because it is a circle without the mana badge and an image with it.
    platform::DisplayObjectPtr lockDarkening_;
    std::shared_ptr<platform::Image> frame;
    std::shared_ptr<effect::combat::SpellHighlight> highlight;
    std::shared_ptr<effect::combat::SpellSelected> selection;
    std::shared_ptr<platform::Image> image;
    std::string tooltipLocation = "none";
    std::shared_ptr<element::Tooltip> tooltip;
    // The latest fade, in or out; hideTooltip cancels it before starting the opposite one.
    platform::TransitionHandle tooltipTransition;
    std::shared_ptr<core::TouchHandler> touchHandler;
    // A child of the stage and not of this group, so it has to be removed explicitly.
    std::shared_ptr<platform::Rect> catcher_;
    std::string tooltipState_ = "none";
    int holdTouchId_ = 0;
};

}  // namespace game::view::element::spell
