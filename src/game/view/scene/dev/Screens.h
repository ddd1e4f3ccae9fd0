#pragma once
// Development scene "dev.screens": every scene and overlay class the class registry holds, by name,
// in a scrolling list; a tap opens that screen in the running game over the server's state. Start
// the client with `--scene dev.screens` to reach it.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/application/view/Scene.h"
#include "core/widget/ScrollListVertical.h"

namespace game::view::scene::dev {

class Screens : public core::application::view::Scene {
public:
    static constexpr const char* REGISTRY_NAME = "game.view.scene.dev.Screens";
    static constexpr const char* SCENE_NAME = "dev.screens";

    struct Entry {
        enum class Kind { Scene, Overlay };
        Kind kind;
        std::string name;  // a scene name ("campaign.world") or an overlay name ("general.Error")
        std::string label() const { return (kind == Kind::Scene ? "scene " : "overlay ") + name; }
    };

    // The screens of the game, scenes first, each group sorted by name. Development scenes, test
    // fixtures and the start-up scene "main" are left out.
    static std::vector<Entry> catalogue();
    // "game.view.scene.scrollListVertical.card.Upgrade" to "scrollListVertical.card.upgrade".
    static std::string sceneNameOf(const std::string& classPath);

    Screens();

    const std::vector<Entry>& entries() const { return entries_; }
    // Opens the entry in the game: a scene by redirect, an overlay over the current scene.
    void open(const Entry& entry);
    // The params a scene is opened with: the hero selection without the navigation and xp bars.
    static nlohmann::json sceneParams(const std::string& scene);
    // The params an overlay needs to show the player's state: the card detail and the card upgrade
    // show an owned card, the hero detail the first owned hero.
    static nlohmann::json overlayParams(const std::string& overlay);
    const std::shared_ptr<core::widget::ScrollListVertical>& list() const { return list_; }

protected:
    void onCreate(const platform::SceneEvent& event) override;

private:
    std::vector<Entry> entries_;
    std::shared_ptr<core::widget::ScrollListVertical> list_;
};

}  // namespace game::view::scene::dev
