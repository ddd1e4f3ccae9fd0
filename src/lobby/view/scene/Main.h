#pragma once
#include <functional>

#include "core/application/view/Scene.h"

namespace lobby::view::scene {

// The lobby's start screen: the background over the whole design area and the client version.
class Main : public core::application::view::Scene {
public:
    Main() : Scene("lobby", "main") {}

    // The logo of a first start, before the device login; shows nothing and calls back at once.
    void playVantorelLogo(std::function<void()> onComplete) {
        ++logoPlays();
        if (onComplete) onComplete();
    }
    // How often the logo hook ran in this process.
    static int& logoPlays();

protected:
    void onCreate(const platform::SceneEvent& event) override;
};

}  // namespace lobby::view::scene
