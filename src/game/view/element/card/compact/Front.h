#pragma once
// The front of a compact card: picture, element frame, value badges, ability row and level badge,
// as a snapshot (157 x 219, 162 wide with the level badge) or as a plain group. A subscribed front
// rebuilds a badge when its base value changes.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/helper/tutorialHelper.h"
#include "game/model/Card.h"
#include "game/view/element/card/SnapshotOrGroup.h"
#include "game/view/element/card/component/AbstractValue.h"
#include "platform/display/Image.h"

namespace game::view::element::card::compact {

struct FrontOptions {
    std::optional<bool> createSnapshot;    // true or absent: a snapshot
    std::optional<bool> subscribeToModel;  // only true follows the model
    std::optional<bool> showLevel;         // true or absent: with the level badge
    std::function<void(const std::string& statName)> onStatChanged;
};

class Front : public SnapshotOrGroup, public core::helper::tutorialHelper::TutorialPublisher {
public:
    static constexpr double WIDTH = 157, WIDTH_WITH_LEVEL = 162, HEIGHT = 219;
    static constexpr double ABILITY_SPACING = 26;
    static constexpr double DIMMED_DESATURATION = 0.5;

    static std::shared_ptr<Front> create(const std::shared_ptr<model::Card>& model, FrontOptions options = {});
    Front() = default;

    double getWidth() const override { return snapshot_ ? WIDTH : content().width(); }
    double getHeight() const override { return snapshot_ ? HEIGHT : content().height(); }

    void setDimming(bool isDimmed);
    bool isDimmed() const { return dimmed_; }

    // The badge of a kind ("mana", "damage", "health", "armor", "thorns", "level"), null when none.
    std::shared_ptr<component::AbstractValue> badge(const std::string& kind) const;
    const std::shared_ptr<platform::Group>& abilities() const { return abilities_; }
    const std::shared_ptr<model::Card>& model() const { return model_; }
    std::shared_ptr<platform::Image> background, picture, frame;

    const char* typeName() const override { return "card.compact.Front"; }

protected:
    void onRemove() override;

private:
    void build();
    void show(const std::string& kind);
    void ensureAbilities();
    void subscribeAll();

    std::shared_ptr<model::Card> model_;
    bool subscribed_ = false;
    bool showLevel_ = true;
    bool dimmed_ = false;
    std::function<void(const std::string&)> onStatChanged_;
    std::map<std::string, std::shared_ptr<component::AbstractValue>> badges_;
    std::shared_ptr<platform::Group> abilities_;
};

}  // namespace game::view::element::card::compact
