#pragma once
// The background download popup (760 by 380, closes on a tap beside it): the description, the
// download bar with "12.3M / 45.6M" under it, pause or resume at the bottom left and ok at the
// bottom right. It follows the game's download model while it is open.
#include <memory>

#include "core/widget/Button.h"
#include "core/widget/Text.h"
#include "game/view/component/download/LoadingBar.h"
#include "game/view/overlay/abstract/Popup.h"

namespace game::model {
class Download;
}
namespace game::controller {
class Download;
}

namespace game::view::overlay::general {

class BackgroundDownload : public abstract::Popup {
public:
    static constexpr double WIDTH = 760, HEIGHT = 380;
    BackgroundDownload();
    ~BackgroundDownload() override;

    const std::shared_ptr<component::download::LoadingBar>& getBar() const { return bar_; }
    const std::shared_ptr<core::widget::Text>& getProgressText() const { return progress_; }
    const std::shared_ptr<core::widget::Button>& getPauseButton() const { return pause_; }
    const std::shared_ptr<core::widget::Button>& getResumeButton() const { return resume_; }
    const std::shared_ptr<core::widget::Button>& getOkButton() const { return ok_; }
    const char* typeName() const override { return "game.view.overlay.general.BackgroundDownload"; }

protected:
    std::optional<std::string> getTitle(const nlohmann::json& params) override;
    std::shared_ptr<platform::Group> createContent() override;
    void beforeHide(const OverlayEvent& event) override;
    void onDestroy(const OverlayEvent& event) override;

private:
    void showProgress();
    void showStatus(int status);
    void stopFollowing();
    std::shared_ptr<model::Download> model() const;
    std::shared_ptr<controller::Download> controller() const;

    std::shared_ptr<component::download::LoadingBar> bar_;
    std::shared_ptr<core::widget::Text> progress_;
    std::shared_ptr<core::widget::Button> pause_, resume_, ok_;
    std::weak_ptr<model::Download> model_;
    bool following_ = false;
};

}  // namespace game::view::overlay::general
