#pragma once
// Whether the engine's frames draw the stage (on by default). A manual-clock run that looks at no
// frame between its screenshots turns it off to step its clock faster; a screenshot draws all the
// same. One setting for the process, as there is one engine at a time.
namespace platform {

void setDrawingFrames(bool on);
bool drawingFrames();

}  // namespace platform
