#pragma once
#include <memory>
#include <string>

#include "core/application/view/Scene.h"
#include "core/widget/Button.h"

namespace lobby::view::scene {

// Shown when the look-up server cannot be reached: its text and a retry button in a box. It starts
// the lobby's initialisation again every 3000 ms while it is shown, and at once when the button is
// pressed (the next automatic try then comes 3000 ms later).
class Lookupservererror : public core::application::view::Scene {
public:
    static constexpr double RETRY_MS = 3000;

    Lookupservererror() : Scene("lobby", "lookupservererror") {}

    const std::shared_ptr<core::widget::Button>& retryButton() const { return retryButton_; }

protected:
    void onCreate(const platform::SceneEvent& event) override;
    void onShow(const platform::SceneEvent& event) override;
    void beforeHide(const platform::SceneEvent& event) override;
    void onDestroy(const platform::SceneEvent& event) override;

private:
    void scheduleRetries();

    std::string retryTag_;
    std::shared_ptr<core::widget::Button> retryButton_;
};

}  // namespace lobby::view::scene
