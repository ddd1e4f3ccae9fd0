#pragma once
// The error dialog ("general.Error"): params `text`, optional `title` and `onRetry` (a callback
// held by an OverlayCallback). Retry hides the dialog and runs onRetry after the hide; cancel only
// hides it.
#include "game/view/overlay/abstract/Popup.h"
#include "game/view/overlay/general/Callback.h"

namespace game::view::overlay::general {

class Error : public abstract::Popup {
public:
    static constexpr double WIDTH = 700, HEIGHT = 280;
    Error();
    const platform::DisplayObjectPtr& getRetryButton() const { return retryButton; }
    const platform::DisplayObjectPtr& getCancelButton() const { return cancelButton; }
    const char* typeName() const override { return "game.view.overlay.general.Error"; }

protected:
    bool hasHeader() override;
    std::optional<std::string> getTitle(const nlohmann::json& params) override;
    std::shared_ptr<platform::Group> createContent() override;

private:
    platform::DisplayObjectPtr retryButton, cancelButton;
};

}  // namespace game::view::overlay::general
