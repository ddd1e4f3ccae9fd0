#pragma once
// One battlefield row of five fields over a combatant's battlefield model: a card view for every
// card that enters the model, dropped when it leaves (a card put over another keeps the old view
// beneath until removeOldCard). It answers which field lies under a point and whether a point lies
// on the row, shows drop effects, lights spell and card targets and holds the field effects.
// Coordinates are those of the 1024-wide combat area; the row sits at the screen centre x - 512.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/helper/tutorialHelper.h"
#include "game/controller/combat/Screen.h"
#include "game/model/combat/character/Abstract.h"
#include "game/view/component/combat/battlefield/Field.h"
#include "platform/display/Group.h"
#include "platform/display/Image.h"

namespace game::view::component::combat::battlefield {

struct FieldPositionSettings {
    double offsetFromCenterX = 52;
    double offsetFromCenterY = -40;
    double deltaX = 164;
};

class Abstract : public platform::Group,
                 public controller::combat::screen::BattlefieldArea,
                 public core::helper::tutorialHelper::TutorialPublisher {
public:
    static constexpr int FIELDS = 5;
    static constexpr double fieldWidth = 145, fieldHeight = 189;
    static constexpr double HIGHLIGHT_FADE_MS = 200;

    struct Position {
        double x = 0, y = 0;
    };

    // controller::combat::screen::BattlefieldArea: fields 1 to 5, null outside.
    std::shared_ptr<controller::combat::screen::Field> getField(int fieldIdx) const override { return field(fieldIdx); }
    std::shared_ptr<controller::combat::screen::BattlefieldCard> getCard(int fieldIdx) const override;

    std::shared_ptr<Field> field(int fieldIdx) const;
    // A numeric text names the same field; any other text none.
    std::shared_ptr<Field> field(const std::string& fieldIdx) const;
    std::shared_ptr<element::card::Combat> cardView(int fieldIdx) const;
    std::optional<Position> getFieldPosition(int fieldIdx) const;
    // Area coordinates in; the field whose drop rectangle (145 x 189, edges included) holds the point.
    std::optional<int> getIndexOfFieldAt(double x, double y) const;
    bool isPointOnBattlefield(double x, double y) const;
    void removeCard(int fieldIdx);
    void showDropEffect(int fieldIdx, std::function<void()> onComplete = {});
    void highlightSpellTargetCards(bool state);
    void highlightSpellTargetEmpty(bool state);
    void highlightSpellTargetArea(bool state, bool flipped);
    void animateImpact() {}

    const std::vector<std::shared_ptr<Field>>& fields() const { return fields_; }
    const platform::DisplayObjectPtr& getAreaHighlight() const { return highlightForSpell; }
    const std::shared_ptr<platform::DisplayObject>& getDropEffect(int fieldIdx) const;

protected:
    // Builds the row over the combatant's battlefield model; either may outlive the other.
    void build(const std::shared_ptr<model::combat::character::Abstract>& combatant, FieldPositionSettings settings);
    void onRemove() override;

private:
    void addCard(int fieldIdx, const std::shared_ptr<model::card::combat::Active>& cardModel);
    // The whole array replaced: every field shows the card of its slot (a view of the same model stays).
    void showAll(const core::Slots<std::shared_ptr<model::card::combat::Active>>& cards);
    void unsubscribe();

    std::weak_ptr<model::combat::character::Abstract> combatant_;
    std::vector<Position> fieldPositions;
    std::vector<std::shared_ptr<Field>> fields_;
    std::vector<std::shared_ptr<platform::DisplayObject>> dropEffects;
    platform::DisplayObjectPtr highlightForSpell;
};

}  // namespace game::view::component::combat::battlefield
