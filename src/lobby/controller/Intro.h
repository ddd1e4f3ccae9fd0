#pragma once
// Leads from the lobby's "main" scene to the device login once the mandatory download is done: on
// a first start the main scene's logo hook runs first.
#include "core/application/Controller.h"

namespace lobby::controller {

class Intro : public core::application::Controller {
public:
    using Controller::Controller;
    void start();
    // True when "identifier.txt" is missing from the documents directory or empty (always in
    // enterprise builds, which keep no file).
    bool isFirstStart() const;
};

}  // namespace lobby::controller
