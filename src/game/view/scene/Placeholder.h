#pragma once
// A screen whose real view is not built yet: its name as a title on the screen's background, and
// the params it was shown with. It stands in under the screen's own module path, so that the real
// scene replaces it by registering under that path. A failed deck save is shown below the title.
// A stand-in with a queued overlay (the combat result) shows it and moves on to its `nextScene`
// when that overlay closes.
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/widget/Text.h"
#include "game/controller/Decks.h"
#include "game/view/scene/Abstract.h"

namespace game::view::scene {

class Placeholder : public Abstract, public controller::DeckSaveFailureView {
public:
    Placeholder(std::string sceneName, std::string title, nlohmann::json options = nlohmann::json::object());
    // The params of the last show.
    const nlohmann::json& getShownParams() const { return shownParams; }
    const std::string& getTitleText() const { return title; }
    void saveFailed(const nlohmann::json& errData) override;
    std::optional<nlohmann::json> getLastSaveFailure() const { return lastSaveFailure; }

    // Registers the placeholder under each module path that has no scene of its own yet.
    static void registerWhereMissing();

protected:
    void onCreate(const platform::SceneEvent& event) override;
    void beforeShow(const platform::SceneEvent& event) override;
    void onShow(const platform::SceneEvent& event) override;
    void beforeHide(const platform::SceneEvent& event) override;
    virtual std::string subtitle() const { return ""; }

private:
    std::string title;
    nlohmann::json shownParams = nlohmann::json::object();
    std::optional<nlohmann::json> lastSaveFailure;
    std::shared_ptr<core::widget::Text> subtitleText, failureText;
    std::function<void()> removeOverlayListener;
};

}  // namespace game::view::scene
