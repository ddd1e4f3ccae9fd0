/*
 * Shows the upgrade popup of one building: its values now and at the next level, with either the
 * upgrade button, a running countdown or the maximum level display. onCreate finds the building
 * and createUpgradeScreen builds the whole content from the current model state. That method also
 * subscribes to the upgrade duration of the city's buildings; onUpgradingDuration turns each
 * change into a new countdown text and, when the count ends, reloads the data and has the screen
 * built anew. startUpgrade passes the request to the buildings controller and shows the error it
 * reports. The subscriptions are keyed by this object, so unsubscribe must run before each rebuild
 * and before destruction.
 */
#include "game/view/overlay/building/Upgrade.h"

#include <algorithm>
#include <cmath>

#include "core/Application.h"
#include "core/AssetLoader.h"
#include "core/ClassRegistry.h"
#include "core/helper/stringHelper.h"
#include "core/widget/Number.h"
#include "core/widget/Text.h"
#include "game/controller/Buildings.h"
#include "game/controller/Tutorial.h"
#include "game/model/City.h"
#include "game/model/Number.h"
#include "game/model/Translate.h"
#include "game/view/component/city/map/buildings/Rules.h"
#include "platform/display/Display.h"
#include "platform/display/Image.h"

namespace game::view::overlay::building {

ORV_REGISTER_CLASS("game.view.overlay.building.Upgrade", core::application::layer::Overlay,
                   [] { return platform::makeDisplayObject<Upgrade>(); });

namespace rules = component::city::map::buildings;
using core::animator::BindingValues;
using core::helper::stringHelper::numberToText;

namespace {

// Indexed by building id minus 1, so the order must follow the ids 1 to 5: id 3 takes
// "earthShrineImage".
const char* const IMAGE_ASSETS[] = {"strongholdImage", "airShrineImage", "earthShrineImage", "fireShrineImage", "waterShrineImage"};

// Null without a running game; callers treat that like a city without the building.
std::shared_ptr<model::City> cityModel() {
    auto game = core::gameApplication();
    return game ? game->getModel<model::City>("city") : nullptr;
}

// Turns a value into display text: an object with min 5 and max 8 becomes "5 - 8", with 0 for a
// missing bound. Anything toNumber accepts is formatted as a number, other strings pass unchanged,
// and the remaining types give an empty text.
std::string valueText(const nlohmann::json& value) {
    if (value.is_object()) {
        const auto min = model::numberField(value, "min"), max = model::numberField(value, "max");
        return numberToText(min.value_or(0)) + " - " + numberToText(max.value_or(0));
    }
    if (auto n = model::toNumber(value)) return numberToText(*n);
    return value.is_string() ? value.get<std::string>() : "";
}

// "mm:ss" below an hour, "hh:mm:ss" from an hour on.
std::string countdownText(double seconds) {
    // Negative times count as 0 and fractions are cut off, so 3599.9 becomes 3599 and is still
    // shown without hours.
    const auto s = static_cast<std::int64_t>(std::max(0.0, seconds));
    return core::helper::stringHelper::formatTime(s, {.hideHours = s < 3600});
}

}  // namespace

Upgrade::Upgrade() {
    options.width = WIDTH;
    options.height = HEIGHT;
    options.closeButton = true;
    options.closeOnTapEmpty = true;
    // Read through a lambda because the animator is created later and replaced at each rebuild.
    extendTutorialData({{"animator", [this] { return core::helper::tutorialHelper::TutorialMember(animator); }}});
}

// Finds the building from the parameters and not from the model member, so the title does not
// depend on onCreate having set it.
std::optional<std::string> Upgrade::getTitle(const nlohmann::json& p) {
    const int id = static_cast<int>(model::numberField(p, "id").value_or(0));
    auto city = cityModel();
    auto building = city ? city->getBuilding(id) : nullptr;
    if (!building) return std::nullopt;  // no such building: an empty window, not a made-up name
    // A next level below 1 means there is nothing left to upgrade to, so the title is the bare
    // name without a level.
    if (building->getNextLevel() < 1) return rules::buildingName(id);
    return model::translate("building", "upgradeTitle",
                            {{"name", rules::buildingName(id)}, {"level", numberToText(building->getNextLevel())}});
}

void Upgrade::onCreate(OverlayEvent& event) {
    const nlohmann::json p = event.params.is_object() ? event.params : nlohmann::json::object();
    buildingId = static_cast<int>(model::numberField(p, "id").value_or(0));
    auto city = cityModel();
    // Set before the base onCreate runs and kept for the popup's lifetime. It stays null for an
    // unknown id.
    model = city ? city->getBuilding(buildingId) : nullptr;
    // lockedFunc holds the building weakly, so the stored function does not keep it alive. The
    // reason is worked out anew at each call, which lets a rebuild pick up changed conditions; a
    // building that is gone gives no reason.
    std::weak_ptr<model::city::buildings::Abstract> weakModel = model;
    lockedFunc = [weakModel]() -> std::optional<std::string> {
        auto m = weakModel.lock();
        return m ? rules::lockedReason(*m, rules::gameRuleModels()) : std::nullopt;
    };
    PapyrusPopup::onCreate(event);
    // createUpgradeScreen and valueList use the model without checking it, so an unknown building
    // must stop here.
    if (!model) return;
    createUpgradeScreen();
    if (auto checks = controller::Tutorial::ofGame()) checks->checkBuildingUpgradeState(*model);
}

// Builds one row per value with its key, icon name, current text and next text. It needs a model.
// Values come in two shapes: an element with a table of gems, or plain named values. The next text
// is empty when there is no next record or it lacks the key.
std::vector<Upgrade::ValueEntry> Upgrade::valueList() const {
    std::vector<ValueEntry> list;
    const nlohmann::json current = model->current.get();
    const nlohmann::json values = current.is_object() ? current.value("values", nlohmann::json::object()) : nlohmann::json::object();
    // The next record is optional. When it is absent, nextValues stays a null JSON value and the
    // is_object checks below turn that into empty texts.
    const auto& nextRecord = model->next.get();
    const nlohmann::json nextValues = nextRecord && nextRecord->is_object() ? nextRecord->value("values", nlohmann::json::object())
                                                                             : nlohmann::json();
    if (!values.is_object()) return list;
    // With an element, the rows are its gems and the other values are left out. The icon joins
    // element and index: "fire" and 2 give "fire2".
    if (values.contains("element") && values["element"].is_string()) {
        const std::string element = values["element"].get<std::string>();
        const nlohmann::json gems = values.value("gems", nlohmann::json::object());
        const nlohmann::json nextGems = nextValues.is_object() ? nextValues.value("gems", nlohmann::json()) : nlohmann::json();
        if (!gems.is_object()) return list;
        // Gem indexes in number order ("1", "2", ... "10").
        std::vector<std::pair<int, std::string>> keys;
        // The JSON object yields its keys in string order, with "10" before "2", so they are
        // collected with their numeric index and sorted by it. Keys that are no index are dropped.
        for (const auto& [key, v] : gems.items())
            if (auto i = model::toIndex(nlohmann::json(key))) keys.emplace_back(*i, key);
        std::sort(keys.begin(), keys.end());
        for (const auto& [index, key] : keys)
            list.push_back({key, element + std::to_string(index), valueText(gems[key]),
                            nextGems.is_object() && nextGems.contains(key) ? valueText(nextGems[key]) : ""});
        return list;
    }
    for (const auto& [name, v] : values.items()) {
        // Two value names differ from their icon files; the others are used as the file name
        // directly.
        const std::string icon = name == "taxes" ? "gold" : name == "highestAvailableBooster" ? "booster" : name;
        list.push_back({name, icon, valueText(v),
                        nextValues.is_object() && nextValues.contains(name) ? valueText(nextValues[name]) : ""});
    }
    return list;
}

// Builds the screen from scratch, at first opening and again after each finished upgrade.
// Everything belonging to the previous animator is dropped first, including the pointers to its
// children, so later calls do not touch removed objects.
void Upgrade::createUpgradeScreen() {
    unsubscribe();
    if (animator) animator->removeSelf();
    animator = nullptr;
    button = nullptr;
    errorText = nullptr;
    countDownText = nullptr;
    // Same test as in getTitle; it chooses the maximum level layout, which has neither button nor
    // countdown.
    const bool atMax = model->getNextLevel() < 1;
    auto city = cityModel();
    // Asks about the whole city: an upgrade of another building also puts the countdown in place
    // of this building's button.
    const bool upgradeRunning = city && city->isUpgradeRunning();
    const auto entries = valueList();
    const auto reason = lockedFunc ? lockedFunc() : std::nullopt;

    core::animator::DataBinding binding;
    // The texts are bound before the animator is created, so the assets instantiated below find
    // their values by name.
    binding["errorText1"] = BindingValues{{"errorText", reason.value_or("")}};
    binding["upgradeLevelText1"] = BindingValues{{"upgradeLevelText", numberToText(model->getCurrentLevel())}};
    binding["upgradeLevelText2"] = BindingValues{{"upgradeLevelText", numberToText(model->getNextLevel())}};
    // Gives the four rows of two columns an empty text first, so rows without an entry still have
    // a binding. The loop below overwrites the ones in use: the second entry fills "valueText21"
    // and "valueText22".
    for (int i = 1; i <= 4; ++i)
        for (int c = 1; c <= 2; ++c) binding["valueText" + std::to_string(i) + std::to_string(c)] = BindingValues{{"valueText", std::string()}};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        binding["valueText" + n + "1"] = BindingValues{{"valueText", entries[i].current}};
        binding["valueText" + n + "2"] = BindingValues{{"valueText", entries[i].next}};
    }
    binding["maxLevelText1"] = BindingValues{{"levelText", numberToText(model->getCurrentLevel())}};
    // Negative durations are raised to 0 before the conversion; the costs below are treated the
    // same way.
    binding["upgradeText1"] = BindingValues{
        {"upgradeText", core::helper::stringHelper::formatTime(static_cast<std::int64_t>(std::max(0.0, model->getUpgradeDuration())))}};
    binding["upgradeText2"] = BindingValues{
        {"upgradeText", core::helper::stringHelper::formatNumber(static_cast<std::int64_t>(std::max(0.0, model->getUpgradeCosts())))}};
    std::weak_ptr<Upgrade> weak = std::static_pointer_cast<Upgrade>(shared_from_this());
    // The button belongs to this popup's own content, so a strong pointer in its closure would
    // make the popup keep itself alive.
    binding["upgradeButton1"] = BindingValues{{"onPress", std::function<void()>([weak] {
                                                   if (auto self = weak.lock()) self->startUpgrade();
                                               })},
                                              {"buttonText", model::translate("general", "upgrade")}};

    animator = core::animator::Animator::create(LAYOUT, binding);
    animator->y = -20;
    view->insert(animator);
    // The range check protects the array access; other ids simply show no picture.
    if (buildingId >= 1 && buildingId <= 5) animator->instantiateAsset(IMAGE_ASSETS[buildingId - 1]);

    // The entry asset and the grid must come from the same layout, so both names are switched
    // together for the maximum level.
    std::string entryAsset = "valueEntryGroup", gridName = "upgradeValuesGroup";
    if (atMax) {
        animator->instantiateAsset("maxLevelGroup");
        entryAsset = "maxEntryGroup";
        gridName = "maxValueGroup";
        animator->instantiateAsset(gridName);
    } else {
        animator->instantiateAsset("upgradeLevelGroup");
        animator->instantiateAsset(gridName);
        if (upgradeRunning) {
            animator->instantiateAsset("upgradeInProgressGroup");
            countDownText = animator->getDisplayObject("upgradeText1");
        } else {
            animator->instantiateAsset("upgradeReadyGroup");
            // Set only in the ready state. In the other states button stays null, and the code for
            // a locked building below checks for that.
            button = std::dynamic_pointer_cast<element::button::Text>(animator->getDisplayObject("upgradeButton1"));
        }
    }
    auto grid = std::dynamic_pointer_cast<platform::Group>(animator->getDisplayObject(gridName));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        // The row number is passed as a suffix, which is why the parts of row 2 can be looked up
        // with "2" in their names, such as "resourceGroup21".
        auto entry = animator->instantiateAsset(entryAsset, n);
        if (!entry || !entry->getDisplayObject()) continue;
        // Rows move into the grid, whose children are then stacked by the loop below.
        if (grid) grid->insert(entry->getDisplayObject());
        if (auto place = std::dynamic_pointer_cast<platform::Group>(animator->getDisplayObject("resourceGroup" + n + "1")))
            place->insert(core::AssetLoader::instance().newImageRect("game/assets/img/ui/resource/" + entries[i].icon + ".png", 46, 46));
    }
    if (grid) {
        // Entries one below the other.
        double y = 0;
        // Each row starts 4 units below the end of the one before: rows 50 high land at 0, 54 and
        // 108.
        for (const auto& child : grid->children()) {
            child->y = y;
            y += child->contentHeight() + 4;
        }
    }
    // A locked building shows the reason and keeps its button visible but inactive and dimmed.
    if (reason) {
        showError(*reason);
        if (button) {
            button->deactivate();
            button->alpha = BUTTON_LOCKED_ALPHA;
        }
    }
    // Subscribes to all buildings, because the running upgrade may belong to another one than the
    // building shown here.
    if (city)
        for (const auto& [id, b] : city->buildings) {
            // Remembering the building lets unsubscribe reach the same object even if the city's
            // list has changed by then.
            subscribed.push_back(b);
            b->upgradingDuration.subscribe(
                [weak](double nv, double ov) {
                    if (auto self = weak.lock()) self->onUpgradingDuration(nv, ov);
                },
                this);
        }
}

// Removes the earlier error text and group before creating new ones, so repeated errors replace
// each other instead of piling up. errorText has to be fetched again afterwards, since the old
// pointer refers to a removed object.
void Upgrade::showError(const std::string& text) {
    if (!animator) return;
    if (errorText) errorText->removeSelf();
    if (auto group = animator->getDisplayObject("errorGroup")) group->removeSelf();
    animator->instantiateAsset("errorGroup", "", "error");
    errorText = animator->getDisplayObject("errorText1");
    // An empty message is set as a single space.
    if (auto t = std::dynamic_pointer_cast<core::widget::Text>(errorText)) t->setText(text.empty() ? " " : text, true);
}

// Switches the popup from the button to the countdown before asking the controller. The callback
// shows the error text it receives; the countdown itself arrives through onUpgradingDuration.
void Upgrade::startUpgrade() {
    if (!animator || !model) return;
    countDownText = animator->getDisplayObject("upgradeText1");
    if (auto ready = animator->getDisplayObject("upgradeReadyGroup")) {
        // The countdown text stays in the popup when its group goes.
        if (countDownText) {
            // Converts the text's origin to content coordinates and then into the animator's own,
            // so it stays at the same spot on screen although its parent changes.
            const auto at = countDownText->localToContent(0, 0);
            const auto local = animator->contentToLocal(at.x, at.y);
            animator->insert(countDownText);
            countDownText->x = local.x;
            countDownText->y = local.y;
        }
        // Only after the text has moved out, as it would otherwise be removed together with the
        // group.
        ready->removeSelf();
    }
    // The button was part of the ready group, so its pointer must not be used any more.
    button = nullptr;
    auto game = core::gameApplication();
    auto buildings = game ? game->getController<controller::Buildings>("buildings") : nullptr;
    if (!buildings) return;
    std::weak_ptr<Upgrade> weak = std::static_pointer_cast<Upgrade>(shared_from_this());
    buildings->startUpgrade(model->id, [weak](const std::string& error) {
        if (auto self = weak.lock()) self->showError(error);
    });
}

// Values above -1 are a running count, -1 and below mean no upgrade. Going from 5 to 4 redraws the
// countdown, 0 to -1 is the end and reloads, and -1 to -1 is ignored, so the reload happens once
// per finished upgrade.
void Upgrade::onUpgradingDuration(double newValue, double oldValue) {
    if (newValue > -1) {
        setCountDown(newValue);
        return;
    }
    if (oldValue <= -1) return;
    if (countDownText) countDownText->removeSelf();
    countDownText = nullptr;
    auto game = core::gameApplication();
    auto buildings = game ? game->getController<controller::Buildings>("buildings") : nullptr;
    if (!buildings) return;
    std::weak_ptr<Upgrade> weak = std::static_pointer_cast<Upgrade>(shared_from_this());
    // The popup may have been closed while the data was loading, so the rebuild needs it to be
    // alive and not removed.
    buildings->reloadData([weak] {
        if (auto self = weak.lock(); self && self->model && !self->isRemoved()) self->createUpgradeScreen();
    });
}

// Replaces the text object at every change. The first call removes the text that came from the
// layout, later calls the number widget of the call before.
void Upgrade::setCountDown(double seconds) {
    if (!animator) return;
    if (countDownText) countDownText->removeSelf();
    auto number = core::widget::Number::create(countdownText(seconds), {.width = COUNTDOWN_W,
                                                                         .height = COUNTDOWN_H,
                                                                         .fontSize = "text",
                                                                         .fontColor = "beige",
                                                                         .verticalAlign = "center",
                                                                         .horizontalAlign = "center",
                                                                         .borderColor = "black"});
    // Measured from the left edge of the centred window: with a display 1200 wide and a WIDTH of
    // 800, that edge lies at 600 - 400 = 200, and COUNTDOWN_X is added to it.
    number->x = platform::Display::current().contentWidth() / 2 - WIDTH / 2 + COUNTDOWN_X;
    number->y = COUNTDOWN_Y;
    animator->insert(number);
    countDownText = number;
}

// Reads the rows back from the text widgets on screen, as pairs of current and next text. It stops
// at the first row without a current column and looks at no more than 8; a missing second column
// gives an empty text.
std::vector<std::pair<std::string, std::string>> Upgrade::valueTexts() const {
    std::vector<std::pair<std::string, std::string>> out;
    if (!animator) return out;
    auto text = [&](const std::string& name) {
        auto t = std::dynamic_pointer_cast<core::widget::Text>(animator->getDisplayObject(name));
        return t ? t->text : std::string();
    };
    for (int i = 1; i <= 8; ++i) {
        const std::string n = std::to_string(i);
        if (!animator->getDisplayObject("valueText" + n + "1")) break;
        out.emplace_back(text("valueText" + n + "1"), text("valueText" + n + "2"));
    }
    return out;
}

// Can be called repeatedly: the list is emptied, so a second call finds nothing to do.
void Upgrade::unsubscribe() {
    for (const auto& b : subscribed) b->upgradingDuration.unsubscribe(this);
    subscribed.clear();
}

void Upgrade::onDestroy(const OverlayEvent& event) {
    // Runs before the base teardown, so no duration change can reach the popup while it is being
    // taken apart.
    unsubscribe();
    PapyrusPopup::onDestroy(event);
}

}  // namespace game::view::overlay::building
