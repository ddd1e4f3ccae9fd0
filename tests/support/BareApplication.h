#pragma once
// An application with no models, controllers or scenes of its own: the view manager and overlay
// layer of a named application, for tests of views that reach them.
#include <memory>
#include <string>

#include "core/Application.h"

namespace testsupport {

class BareApplication : public core::Application {
public:
    static std::shared_ptr<BareApplication> make(const std::string& name) {
        std::shared_ptr<BareApplication> app(new BareApplication(name));
        app->build();
        return app;
    }

private:
    explicit BareApplication(const std::string& name) : core::Application(options(name)) {}
    static core::ApplicationOptions options(const std::string& name) {
        core::ApplicationOptions o;
        o.name = name;
        return o;
    }
};

}  // namespace testsupport
