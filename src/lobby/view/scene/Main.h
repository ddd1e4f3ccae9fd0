#pragma once
#include <functional>
#include <memory>
#include <string>

#include "core/application/view/Scene.h"
#include "platform/display/Text.h"

namespace lobby::view::scene {

// The lobby's start screen: the background over the whole design area and the client version;
// while the look-up server is asked for the lobby, "Connecting" with dots that count up.
class Main : public core::application::view::Scene {
public:
    static constexpr double CONNECTING_TICK_MS = 400;

    Main() : Scene("lobby", "main") {}

    // The logo of a first start, before the device login; shows nothing and calls back at once.
    void playVantorelLogo(std::function<void()> onComplete) {
        ++logoPlays();
        if (onComplete) onComplete();
    }
    // How often the logo hook ran in this process.
    static int& logoPlays();

    // The connecting sign; shown only while a look-up is on its way.
    const std::shared_ptr<platform::Text>& connectingText() const { return connecting_; }
    // Shows the sign with one dot more while the look-up is on its way, hides it otherwise; the
    // lobby calls it when the look-up ends, so that the sign goes with it, not at the next tick.
    void showConnecting();

protected:
    void onCreate(const platform::SceneEvent& event) override;
    void onDestroy(const platform::SceneEvent& event) override;

private:
    std::shared_ptr<platform::Text> connecting_;
    std::string tickTag_;
    int dots_ = 0;
};

}  // namespace lobby::view::scene
