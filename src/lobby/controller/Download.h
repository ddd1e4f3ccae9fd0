#pragma once
#include "core/application/Controller.h"

namespace lobby::controller {

// The mandatory asset download. This build lists no bundles, so it is done once initialised.
class Download : public core::application::Controller {
public:
    using Controller::Controller;
    void init(Callback callback) override;
};

}  // namespace lobby::controller
