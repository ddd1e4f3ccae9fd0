#pragma once
// Small pieces the combat screen's elements share: fades, centring an effect on a point, the
// screen centre, and sounds through the game's audio controller.
#include <functional>
#include <memory>
#include <string>

#include "core/animator/AudioController.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Group.h"
#include "platform/runtime/Transitions.h"

namespace game::view::element::combat {

// Tweens the object's alpha to `alpha` in `ms`; `onComplete` at the end (not when cancelled).
platform::TransitionHandle fadeTo(const platform::DisplayObjectPtr& object, double alpha, double ms,
                                  std::function<void()> onComplete = {}, const std::string& tag = "");
// Switches a highlight held in `slot`: on (none shown) makes it, puts it into `parent` (at the bottom
// when `atBottom`) and fades it in from 0; off (one shown) fades it out, then removes it. A second on
// or off does nothing.
void switchHighlight(platform::DisplayObjectPtr& slot, bool state, const std::function<platform::DisplayObjectPtr()>& make,
                     const std::shared_ptr<platform::Group>& parent, bool atBottom, double ms);
// Moves the object so that the centre of its drawn box lies on (x, y) of its parent.
void centreOn(const platform::DisplayObjectPtr& object, double x, double y);
// Places the object so that the top-left corner of its own (unturned) box lies on (x, y) of its
// parent, as if it were anchored at that corner; its rotation then turns it about that point.
void placeTopLeft(const platform::DisplayObjectPtr& object, double x, double y);
// The centre of the content area (the screen) in points.
double contentCenterX();
double contentCenterY();
// A sound of the game's sounds (loops: further plays, -1 endless); null when none plays.
core::animator::SoundPlayPtr playSound(const std::string& name, int loops = 0);
void stopSound(const core::animator::SoundPlayPtr& play);

}  // namespace game::view::element::combat
