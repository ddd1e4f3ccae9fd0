#pragma once
// Development scene: the campaign map over a small campaign of its own (the tutorial set and 12
// sets, the first five finished in rising difficulties), with the star counter, running its
// activation sequence. Registered as "dev.CampaignMap".
#include <memory>

#include "core/application/view/Scene.h"
#include "game/model/Campaign.h"
#include "game/view/component/campaign/ProgressIndicator.h"
#include "game/view/component/campaign/WorldMap.h"

namespace game::view::scene::dev {

class CampaignMap : public core::application::view::Scene {
public:
    static constexpr const char* REGISTRY_NAME = "dev.CampaignMap";
    CampaignMap();
    // The campaign shown: sets 0 to `sets`, the first `finished` of them finished.
    static std::shared_ptr<model::Campaign> sampleCampaign(int sets = 12, int finished = 5);

protected:
    void onCreate(const platform::SceneEvent& event) override;
    void onShow(const platform::SceneEvent& event) override;

private:
    std::shared_ptr<model::Campaign> campaign;
    std::shared_ptr<component::campaign::WorldMap> map;
};

}  // namespace game::view::scene::dev
