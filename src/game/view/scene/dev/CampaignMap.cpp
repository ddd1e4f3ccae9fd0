/*
 * Builds a made-up campaign, puts the world map over it with the progress indicator centred across
 * the top, and starts the map when the scene is shown. onCreate makes the map that onShow
 * activates, so the campaign has to be ready before either view is created.
 */
#include "game/view/scene/dev/CampaignMap.h"

#include "core/ClassRegistry.h"
#include "platform/display/Display.h"

namespace game::view::scene::dev {

ORV_REGISTER_CLASS(CampaignMap::REGISTRY_NAME, core::application::view::Scene, [] { return std::make_shared<CampaignMap>(); });

CampaignMap::CampaignMap() : Scene("game", "dev.campaignMap") {}

// With the defaults, sets 0 to 5 get 4 finished battles, set 6 gets 2 as the one in progress, and
// 7 to 12 get 0. The difficulty is "easy" for set 0, then cycles, so set 3 is "hard" and set 4
// "easy" again.
std::shared_ptr<model::Campaign> CampaignMap::sampleCampaign(int sets, int finished) {
    auto campaign = std::make_shared<model::Campaign>();
    nlohmann::json records = nlohmann::json::array();
    const char* names[] = {"easy", "medium", "hard"};
    for (int id = 0; id <= sets; ++id) {
        const bool done = id <= finished;
        records.push_back({{"id", id},
                           {"finishedBattle", done ? 4 : (id == finished + 1 ? 2 : 0)},
                           {"finishedDifficulty", done ? (id == 0 ? "easy" : names[(id - 1) % 3]) : "none"}});
    }
    campaign->init(records, sets);
    return campaign;
}

void CampaignMap::onCreate(const platform::SceneEvent& event) {
    Scene::onCreate(event);
    campaign = sampleCampaign();
    map = component::campaign::WorldMap::create(campaign);
    view()->insert(map);
    auto indicator = component::campaign::ProgressIndicator::create(campaign);
    indicator->x = (platform::Display::current().contentWidth() - component::campaign::ProgressIndicator::WIDTH) / 2;
    indicator->y = 10;
    view()->insert(indicator);
}

void CampaignMap::onShow(const platform::SceneEvent& event) {
    Scene::onShow(event);
    if (map) map->activate({}, false);
}

}  // namespace game::view::scene::dev
