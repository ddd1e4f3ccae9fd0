#pragma once
#include <string>

#include "core/application/view/Scene.h"

namespace lobby::view::scene {

// Shown when the look-up server cannot be reached: shows the message of its params ({source,
// message}) and starts the lobby's initialisation again every 3000 ms while it is shown.
class Lookupservererror : public core::application::view::Scene {
public:
    static constexpr double RETRY_MS = 3000;

    Lookupservererror() : Scene("lobby", "lookupservererror") {}

protected:
    void onCreate(const platform::SceneEvent& event) override;
    void onShow(const platform::SceneEvent& event) override;
    void beforeHide(const platform::SceneEvent& event) override;
    void onDestroy(const platform::SceneEvent& event) override;

private:
    std::string retryTag_;
};

}  // namespace lobby::view::scene
