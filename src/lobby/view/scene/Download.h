#pragma once
#include <functional>

#include "core/application/view/Scene.h"
#include "core/widget/Button.h"
#include "core/widget/ProgressView.h"
#include "core/widget/Text.h"

namespace lobby::view::scene {

// The mandatory download: the splash background, the text "download"/"mandatory" and a loading
// bar that follows the bytes of the finished files against all missing bytes. When the download
// has failed for good, the failure text and a retry button take the bar's place.
class Download : public core::application::view::Scene {
public:
    Download() : Scene("lobby", "download") {}

    core::widget::ProgressView bar;
    std::shared_ptr<core::widget::Text> progress;
    std::shared_ptr<core::widget::Text> failure;
    std::shared_ptr<core::widget::Button> retryButton;

protected:
    void onCreate(const platform::SceneEvent& event) override;
    void onDestroy(const platform::SceneEvent& event) override;

private:
    void showFailed(bool failed);

    std::weak_ptr<core::application::Model> model_;
    std::function<void()> removeResumeListener_;
};

}  // namespace lobby::view::scene
