#pragma once
// Base of the per-scene view controllers, built by module path with (application, scene) when a
// scene whose hasController is set is loaded.
#include <memory>

namespace core {
class Application;
}

namespace core::application::view {

class Scene;

class ViewController {
public:
    ViewController(std::shared_ptr<Application> app, std::shared_ptr<Scene> scene)
        : app_(std::move(app)), scene_(scene) {}
    virtual ~ViewController() = default;

protected:
    std::shared_ptr<Application> app() const { return app_.lock(); }
    std::shared_ptr<Scene> scene() const { return scene_.lock(); }

private:
    std::weak_ptr<Application> app_;
    std::weak_ptr<Scene> scene_;
};

}  // namespace core::application::view
