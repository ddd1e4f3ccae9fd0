/*
 * Shows a battle set's progress as a flag on the campaign map. Changes in the model do not alter
 * the picture at once: currentStatus holds what is shown, computeStatus() what the model says now,
 * and fadeInWaypoint() brings the two together with an animation. Pictures are looked up by kind
 * ("far" or "near") and status. The model subscriptions made in create() last until onRemove().
 */
#include "game/view/component/campaign/BattleSet.h"

#include "core/Application.h"
#include "core/application/view/Manager.h"

namespace game::view::component::campaign {

std::shared_ptr<BattleSet> BattleSet::create(BattleSetOptions options) {
    auto flag = std::make_shared<BattleSet>();
    flag->battleSetId = options.waypointId;
    flag->battleSetModel = options.battleSetModel;
    flag->battleSetConfig = options.battleSetConfig;
    // A set's own flagImages replace the map-wide ones as a whole; the two are not merged, so a
    // status missing there is not looked up in the map's images.
    const auto own = options.battleSetConfig.is_object() ? options.battleSetConfig.find("flagImages") : options.battleSetConfig.end();
    flag->imagePathConfig = own != options.battleSetConfig.end() && own->is_object() ? *own : options.imagesPath;
    // Forcing "active" makes the shown status differ from that of a finished set, so its next
    // fade-in plays the upgrade.
    flag->currentStatus = options.isUpgradePossible ? "active" : flag->computeStatus();
    // A flag that is visible from the start counts as having played its entrance.
    flag->hasPlayedAnimation = options.immediateVisible;
    flag->build({.waypointConfig = options.battleSetConfig,
                 .waypointId = options.waypointId,
                 .immediateVisible = options.immediateVisible,
                 .imageConfig = flag->entry("far", flag->currentStatus)});
    // The model may outlive the flag, so the callback holds it weakly; the raw pointer serves as
    // the key for unsubscribing.
    std::weak_ptr<BattleSet> weak = flag;
    auto changed = [weak](const auto&, const auto&) {
        if (auto self = weak.lock()) self->onModelChange();
    };
    if (flag->battleSetModel) {
        flag->battleSetModel->finishedBattle.subscribe(changed, flag.get());
        flag->battleSetModel->finishedDifficulty.subscribe(changed, flag.get());
    }
    return flag;
}

std::string BattleSet::computeStatus() const {
    // With 3 finished battles the set is still "active"; from the 4th on the tutorial check and
    // the difficulty decide.
    if (!battleSetModel || battleSetModel->finishedBattle.get() < MAX_BATTLE_COUNT) return "active";
    if (battleSetModel->isTutorial()) return "tutorial";
    return battleSetModel->finishedDifficulty.get();
}

// A kind or status that is not there gives an empty object, so callers need no check for null.
nlohmann::json BattleSet::entry(const std::string& kind, const std::string& status) const {
    const auto k = imagePathConfig.is_object() ? imagePathConfig.find(kind) : imagePathConfig.end();
    if (k == imagePathConfig.end() || !k->is_object()) return nlohmann::json::object();
    const auto s = k->find(status);
    return s != k->end() && s->is_object() ? *s : nlohmann::json::object();
}

void BattleSet::onModelChange() {
    if (computeStatus() != currentStatus) hasPlayedAnimation = false;
}

void BattleSet::setBattleSetImage(const std::string& imageConfigName, double transitionTime) {
    if (isRemoved || imageConfigName == currentImageConfigName) return;
    // The picture is chosen by the shown status, not the model's, so switching between far and
    // near does not reveal a pending change early.
    currentImageConfigName = imageConfigName;
    setImage(entry(imageConfigName, currentStatus), imageConfigName == "near", transitionTime);
}

// Takes one of three ways: the upgrade when the status has changed, the entrance animation for an
// active flag that has not played it, else the plain fade of the base class. Without a picture the
// first two still report completion, so a caller waiting for the callback is not left hanging.
void BattleSet::fadeInWaypoint(std::function<void(int)> callback) {
    const std::string status = computeStatus();
    const int flagId = id;
    auto done = [callback, flagId] {
        if (callback) callback(flagId);
    };
    if (status != currentStatus) {
        showHighlight(HIGHLIGHT_R, HIGHLIGHT_G, HIGHLIGHT_B, HIGHLIGHT_A);
        // Updated before the lookup and the upgrade, so the next fade-in does not play the same
        // change again.
        currentStatus = status;
        if (waypointImage) {
            waypointImage->alpha = 1;
            waypointImage->upgrade(entry(currentImageConfigName, status), done);
        } else {
            done();
        }
        return;
    }
    if (status == "active" && !hasPlayedAnimation) {
        if (waypointImage) waypointImage->alpha = 1;
        hasPlayedAnimation = true;
        showHighlight(HIGHLIGHT_R, HIGHLIGHT_G, HIGHLIGHT_B, HIGHLIGHT_A);
        if (waypointImage) {
            if (auto inner = waypointImage->getImage()) inner->alpha = 1;
            waypointImage->playAnimation(done);
        } else {
            done();
        }
        return;
    }
    AbstractWaypoint::fadeInWaypoint(std::move(callback));
}

void BattleSet::openOverlay() {
    auto app = core::gameApplication();
    if (!app || !app->view) return;
    core::application::layer::OverlayOptions o;
    o.params = {{"battleSetId", battleSetId}};
    app->view->showOverlay("campaign.Mission", std::move(o));
}

void BattleSet::onRemove() {
    // Set first, so that setBattleSetImage() does nothing from here on.
    isRemoved = true;
    if (battleSetModel) {
        battleSetModel->finishedBattle.unsubscribe(this);
        battleSetModel->finishedDifficulty.unsubscribe(this);
    }
    AbstractWaypoint::onRemove();
}

}  // namespace game::view::component::campaign
