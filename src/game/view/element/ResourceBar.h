#pragma once
// The resource bar carried across scenes: counters for the resources its options flag, in the fixed
// order fire, air, water, earth, rating, gold, premium, centred or right-aligned at the top, and
// the flying icons of resource gains.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/application/layer/Layer.h"
#include "game/view/element/Resource.h"
#include "platform/display/Group.h"

namespace game::view::element {

class ResourceBar : public platform::Group, public core::application::layer::ViewElement {
public:
    static constexpr int MAX_FLYING_ICONS = 20;
    static constexpr double LAUNCH_INTERVAL_MS = 50;
    static constexpr double GAP = 20;
    // Room a centred bar leaves at the right edge for the info button (the premium counter's buy
    // button reaches past the bar's width).
    static constexpr double RIGHT_CLEARANCE = 180;
    static const std::vector<std::string>& counterTypes();

    // With options it builds at once; a bar made by a scene change waits for init.
    static std::shared_ptr<ResourceBar> create(const nlohmann::json& options = nullptr);

    void init(const nlohmann::json& params) override;
    bool isEqual(const nlohmann::json& params) const override;

    // Flies up to 20 icons of the type from the screen point to its counter and calls onImpactStart
    // once, when the first arrives (at once when nothing flies).
    void animateResourceGain(double amount, const std::string& type, double startX, double startY,
                             std::function<void()> onImpactStart = {});

    // The options of the last build; none before and after a clearing.
    const std::optional<nlohmann::json>& getOptions() const { return options; }
    std::map<std::string, std::shared_ptr<Resource>> resourceDisplayObjs;
    const std::string& getTimerTag() const { return timerTag; }
    const char* typeName() const override { return "game.view.element.ResourceBar"; }

protected:
    virtual void createVisuals(nlohmann::json options);
    void clear();
    void onRemove() override;
    // The observable amount of a counter type (null when there is no game model for it).
    virtual Resource::Amount* amountOf(const std::string& type, std::shared_ptr<const void>& owner) const;
    void buyPremium() const;

private:
    std::optional<nlohmann::json> options;
    std::string timerTag;
};

}  // namespace game::view::element
