#pragma once
// The city ("city"): the town map with its buildings, the player's level, the resources, the main
// navigation and the navigation bar, the settings and label buttons, the client version and the
// background download button. Created once and kept loaded while the player is elsewhere.
#include <memory>
#include <vector>

#include "core/GlobalEvent.h"
#include "core/widget/Text.h"
#include "game/controller/Taxes.h"
#include "game/view/component/city/CityLabels.h"
#include "game/view/component/city/CityTransition.h"
#include "game/view/component/city/MainNavi.h"
#include "game/view/component/city/Map.h"
#include "game/view/component/download/BackgroundLoadingButton.h"
#include "game/view/element/ResourceBar.h"
#include "game/view/element/account/AccountProgress.h"
#include "game/view/element/button/Icon.h"
#include "game/view/scene/AbstractWithBars.h"

namespace game::view::scene {

class City : public AbstractWithBars, public controller::ResourceBarHolder {
public:
    static constexpr const char* MAIN_NAVI = "game.view.component.city.MainNavi";
    static constexpr const char* RESOURCE_BAR = "game.view.element.ResourceBar";

    City();

    std::shared_ptr<component::city::MainNavi> getNavigation() const;
    std::shared_ptr<element::ResourceBar> getResourceBar() const override;

    std::shared_ptr<component::city::Map> map;
    std::shared_ptr<element::account::AccountProgress> account;
    std::shared_ptr<component::download::BackgroundLoadingButton> download;

    // The parts tests and the tutorial look at.
    const std::shared_ptr<element::button::Icon>& getSettingsButton() const { return settingsButton; }
    const std::shared_ptr<element::button::Icon>& getQuestionMarkButton() const { return questionMarkButton; }
    const std::shared_ptr<component::city::CityLabels>& getLabels() const { return labels; }
    const std::shared_ptr<component::city::CityTransition>& getTransition() const { return transition; }
    const std::shared_ptr<core::widget::Text>& getVersionText() const { return versionText; }
    // The params of the last show.
    const nlohmann::json& getShownParams() const { return shownParams; }

protected:
    void onCreate(const platform::SceneEvent& event) override;
    void beforeShow(const platform::SceneEvent& event) override;
    void onShow(const platform::SceneEvent& event) override;
    void beforeHide(const platform::SceneEvent& event) override;
    void onDestroy(const platform::SceneEvent& event) override;

private:
    std::vector<platform::DisplayObjectPtr> hudObjects() const;
    void runTutorialChecks();
    void addDevelopmentButtons();
    void followDownloadStatus();

    std::shared_ptr<platform::Group> content;
    std::shared_ptr<element::button::Icon> settingsButton, questionMarkButton;
    std::shared_ptr<core::widget::Text> versionText;
    std::shared_ptr<component::city::CityLabels> labels;
    std::shared_ptr<component::city::CityTransition> transition;
    core::GlobalEvent::Remover overlayClosedRemover;
    std::weak_ptr<model::Download> downloadModel;
    std::vector<platform::DisplayObjectPtr> devButtons;
    nlohmann::json shownParams = nlohmann::json::object();
};

}  // namespace game::view::scene
