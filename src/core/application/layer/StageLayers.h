#pragma once
// The layers that lie on the display stage above the scenes, and the one rule that orders them.
//
// Bottom to top the stage holds:
//   1. the scenes band: the scene manager's group of all scenes and the view elements that a scene
//      change carries across scenes (full-screen images, bars). Nothing of it is registered here.
//   2. the floating band: the overlay layer, the achievement prompt layer, tutorial overlays and
//      pulse groups, in the order in which each last came to the front.
//   3. the touch band, always above the floating band: finger detectors, then flight blockers.
//
// Bring-to-front rule: a floating layer comes to the front of the floating band when it is placed
// and whenever bringToFront is called for it; the overlay layer is brought to the front whenever
// it shows an overlay and after a scene change while overlays are open. So an overlay opened while
// a tutorial step is shown lies above the step, and a step made while an overlay is open lies above
// the overlay. A scene change never lifts the scenes band above a registered layer: after it the
// registered layers are stacked again above whatever the change put on the stage (restack).
// Objects placed on the stage without registering (dialogs of the lobby, the reload screen) keep
// the place their own code gives them.
#include <optional>
#include <vector>

#include "platform/display/DisplayObject.h"

namespace core::application::layer {

enum class StageLayer { OverlayLayer, AchievementPrompts, TutorialOverlay, PulseGroup, FingerDetector, FlightBlocker };

// Inserts the object into the display stage (it may lie elsewhere before), registers its layer
// and brings it to the front of its band.
void placeOnStage(const platform::DisplayObjectPtr& object, StageLayer layer);
// To the front of its band; an unregistered object goes to the top of the stage, below the touch band.
void bringToFront(const platform::DisplayObjectPtr& object);
// Stacks every registered layer that lies on the stage above everything else, keeping the
// floating band's order and putting the touch band on top.
void restack();
// The registered layer of an object on the stage; none for an unregistered or removed object.
std::optional<StageLayer> stageLayerOf(const platform::DisplayObject* object);

}  // namespace core::application::layer
