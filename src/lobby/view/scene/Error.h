#pragma once
#include <memory>

#include "core/application/view/Scene.h"
#include "core/widget/Button.h"

namespace lobby::view::scene {

// Shows the message of its params ({source, message}) on the lobby's background; with the param
// `retry` true a button below it restarts the client.
class Error : public core::application::view::Scene {
public:
    static constexpr double RETRY_WIDTH = 240, RETRY_HEIGHT = 64;

    Error() : Scene("lobby", "error") {}
    // The retry button; none without the param `retry`.
    const std::shared_ptr<core::widget::Button>& retryButton() const { return retryButton_; }

protected:
    void onCreate(const platform::SceneEvent& event) override;

private:
    std::shared_ptr<core::widget::Button> retryButton_;
};

}  // namespace lobby::view::scene
