#pragma once
// The game's first scene while its state loads: the splash background, the loading bar, and the
// client and server version lines.
#include <memory>

#include "core/widget/Text.h"
#include "game/view/element/LoadingBar.h"
#include "game/view/scene/AbstractWithBars.h"

namespace game::view::scene {

class Main : public AbstractWithBars {
public:
    Main() : AbstractWithBars("main") {}

    void showClientVersion();
    // Makes or remakes the server line from the configuration model's server record.
    void showServerVersion();
    void updateLoadingProgress(double currentStep, double total);

    const std::shared_ptr<core::widget::Text>& getClientVersion() const { return clientVersion; }
    const std::shared_ptr<core::widget::Text>& getServerVersion() const { return serverVersion; }
    const std::shared_ptr<element::LoadingBar>& getLoadingBar() const { return loading; }

protected:
    void onCreate(const platform::SceneEvent& event) override;

private:
    std::shared_ptr<element::LoadingBar> loading;
    std::shared_ptr<core::widget::Text> clientVersion, serverVersion;
};

}  // namespace game::view::scene
