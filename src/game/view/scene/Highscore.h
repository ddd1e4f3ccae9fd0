#pragma once
// The highscore screen ("highscore"): the ranking of the player's league under its title, with a
// close button to the city. A refused or unanswered request shows its error over the empty table,
// with a retry.
#include <memory>
#include <optional>
#include <string>

#include "core/widget/Text.h"
#include "game/view/component/highscore/Table.h"
#include "game/view/element/button/Text.h"
#include "game/view/scene/AbstractWithBars.h"

namespace game::view::scene {

class Highscore : public AbstractWithBars {
public:
    static constexpr const char* SCENE_NAME = "highscore";
    static constexpr const char* BACKGROUND = "game/assets/img/ui/content/background/citysubscreen.jpg";

    Highscore();

    std::shared_ptr<component::highscore::Table> table;

    // A refusal's first error code ("" without codes), or none when no answer came.
    void showError(const std::optional<std::string>& code);
    void hideError();
    // The shown error line ("" when none) and its retry button.
    std::string getErrorText() const { return errorText ? errorText->text : ""; }
    const std::shared_ptr<element::button::Text>& getRetryButton() const { return retryButton; }

protected:
    void onCreate(const platform::SceneEvent& event) override;
    void beforeHide(const platform::SceneEvent& event) override;

private:
    std::shared_ptr<core::widget::Text> errorText;
    std::shared_ptr<element::button::Text> retryButton;
};

}  // namespace game::view::scene
