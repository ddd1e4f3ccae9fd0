/*
 * Keeps the shown state in options_ and, rather than patching the display, throws the layout away
 * and builds it anew when a setter calls for it. The setters store first and build afterwards,
 * because build takes the state from options_ alone. A tap on the gold goes from the button's
 * handler through onTapGold to the owner's onGoldTap callback. The rising gold text hangs on the
 * icon itself and not on the layout, so a rebuild during its flight leaves it in place.
 */
#include "game/view/component/city/map/buildings/BuildingIcon.h"

#include "core/helper/stringHelper.h"
#include "core/widget/Number.h"
#include "platform/display/Sprite.h"
#include "platform/runtime/Runtime.h"

namespace game::view::component::city::map::buildings {

using core::animator::BindingValues;

std::shared_ptr<BuildingIcon> BuildingIcon::create(BuildingIconOptions options) {
    auto icon = platform::makeDisplayObject<BuildingIcon>(std::move(options));
    // Taps on the icon are not taken here, so that they reach the building.
    icon->touchHandler_ = std::make_unique<core::TouchHandler>(icon);
    icon->touchHandler_->addTouchListener("onTap", [](const core::TouchEvent&) { return false; });
    // Not done in the constructor: build calls shared_from_this for the gold button, which works
    // only once a shared_ptr owns the icon.
    icon->build();
    return icon;
}

void BuildingIcon::setLevel(std::optional<double> level) {
    if (level == options_.level) return;
    options_.level = level;
    build();
}

void BuildingIcon::setCanUpgrade(bool canUpgrade) {
    if (canUpgrade == options_.canUpgrade) return;
    options_.canUpgrade = canUpgrade;
    build();
}

void BuildingIcon::setUpgradeInProgress(bool isUpgrading) {
    if (isUpgrading == options_.upgradeInProgress) return;
    options_.upgradeInProgress = isUpgrading;
    build();
}

void BuildingIcon::setGold(double goldAmount) {
    const double old = options_.goldAmount;
    options_.goldAmount = goldAmount;
    // The icon shows that there is gold, not how much: 5 to 8 is only stored, 8 to 0 rebuilds and
    // drops the gold, 0.4 to 1.2 rebuilds and shows it.
    if (goldAmount < old || (old < 1 && goldAmount >= 1)) build();
}

platform::DisplayObjectPtr BuildingIcon::goldIcon() const { return animator_ ? animator_->getDisplayObject("gold") : nullptr; }

void BuildingIcon::build() {
    ++builds_;
    // The handler is dropped before the button it is attached to. Below 1 gold neither is made
    // again, so both stay null.
    goldHandler_.reset();
    if (goldButton_) goldButton_->removeSelf();
    goldButton_ = nullptr;
    if (animator_) animator_->removeSelf();
    const std::string level = options_.level ? core::helper::stringHelper::numberToText(*options_.level) : "?";
    core::animator::DataBinding binding;
    binding["levelText"] = BindingValues{{"levelText", level}};
    binding["levelTextUpgrade"] = BindingValues{{"levelText", level}};
    binding["levelTextUpgrade1"] = BindingValues{{"levelText", level}};
    binding["gold"] = BindingValues{{"posY", options_.goldIconOffsetY}};
    animator_ = core::animator::Animator::create(LAYOUT, binding);
    insert(animator_);
    if (options_.goldAmount >= 1) {
        animator_->instantiateAsset("gold", "", "showGold");
        if (auto sprite = std::dynamic_pointer_cast<platform::Sprite>(goldIcon())) sprite->play();
        if (auto gold = goldIcon()) {
            // Adds the border on both sides, and the y below centres the result: for a gold icon
            // 60 high at offset -30 the button is 100 high and starts at -30 + 30 - 50 = -50.
            goldButton_ = platform::Rect::create(gold->contentWidth() + 2 * GOLD_BUTTON_BORDER, gold->contentHeight() + 2 * GOLD_BUTTON_BORDER);
            goldButton_->setFillColor(1, 1, 1);
            goldButton_->alpha = 0.01;
            goldButton_->x = -10;
            goldButton_->y = options_.goldIconOffsetY + gold->contentHeight() / 2 - goldButton_->height() / 2;
            insert(goldButton_);
            goldHandler_ = std::make_unique<core::TouchHandler>(goldButton_);
            // The icon owns the handler, so a shared pointer in the lambda would form a cycle and
            // keep the icon alive.
            std::weak_ptr<BuildingIcon> weak = std::static_pointer_cast<BuildingIcon>(shared_from_this());
            goldHandler_->addTouchListener("onTap", [weak](const core::TouchEvent&) {
                auto self = weak.lock();
                if (!self) return true;
                auto g = self->goldIcon();
                self->onTapGold(g ? g->x : 0, g ? g->y : self->options_.goldIconOffsetY);
                return true;
            });
        }
    }
    // A running upgrade wins over a possible one: with both flags set only the marker shows.
    if (options_.upgradeInProgress) {
        if (auto marker = animator_->getDisplayObject("inProgress")) marker->alpha = 1;
        for (const char* name : {"levelText", "levelTextUpgrade"})
            if (auto text = animator_->getDisplayObject(name)) text->removeSelf();
    } else if (options_.canUpgrade) {
        if (auto upgrade = animator_->instantiateAsset("upgrade", "1")) {
            auto grid = std::dynamic_pointer_cast<platform::Group>(animator_->getDisplayObject("infoGrid"));
            if (grid && upgrade->getDisplayObject()) {
                // The grid's width is read before the insert, so the asset is placed at the right
                // edge of what the grid held until then.
                upgrade->getDisplayObject()->x = grid->contentWidth();
                grid->insert(upgrade->getDisplayObject());
            }
            animator_->startEffectGroup("showUpgradePossible");
        }
    }
}

void BuildingIcon::onTapGold(double localX, double localY) {
    if (onGoldTap) onGoldTap(localX, localY);
}

void BuildingIcon::animateGoldGain(double gold, std::function<void()> onComplete) {
    auto text = core::widget::Number::create("+" + core::helper::stringHelper::numberToText(gold),
                                             {.fontSize = "header1", .fontColor = "beige", .borderColor = "black"});
    auto g = goldIcon();
    text->x = 0;
    // Without a gold icon, as after setGold(0), the stored offset takes its place: at -30 the text
    // starts at -70 and ends at -120.
    text->y = (g ? g->y : options_.goldIconOffsetY) - 40;
    insert(text);
    std::weak_ptr<core::widget::Number> weak = text;
    platform::TransitionParams p;
    p.properties = {{"y", text->y - 50}, {"alpha", 0.2}};
    p.time = 1000;
    p.transition = "inOutSine";
    p.onComplete = [weak, onComplete = std::move(onComplete)] {
        if (auto t = weak.lock()) t->removeSelf();
        if (onComplete) onComplete();
    };
    platform::Runtime::current().transitions().to(text, p);
}

void BuildingIcon::onRemove() {
    goldHandler_.reset();
    touchHandler_.reset();
    platform::Group::onRemove();
}

}  // namespace game::view::component::city::map::buildings
