#pragma once
// The pack graphic of a booster: three card backs behind the booster's cover, the locked look
// (chain and "needed" label), the opening effect and the flights of the cards to their slots.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/Group.h"

namespace game::view::element::card::big {
class Back;
}

namespace game::view::component::shop::booster {

class Pack : public platform::Group {
public:
    static constexpr double COVER_WIDTH = 288 * 0.96, COVER_HEIGHT = 312 * 0.96;
    static constexpr double COVER_Y = 50;

    // An id that is not a whole number from 0 on gives no cover image.
    static std::shared_ptr<Pack> create(std::optional<double> id);
    // The cover image path of a booster id, or none for an id that is not a whole number >= 0.
    static std::optional<std::string> coverPath(std::optional<double> id, const std::string& suffix = ".jpg");

    // The locked look for a booster that needs palace level `levelNeeded`.
    void deactivate(double levelNeeded);
    bool isLocked() const { return locked; }
    void animateOpening(std::function<void()> callback);
    // Card `index` (1 to 3) flies from the pack into `into` at (x, y) with rotation 0.
    void animatePositioningCard(int index, double x, double y, const std::shared_ptr<platform::Group>& into,
                                std::function<void()> callback);

    std::array<std::shared_ptr<element::card::big::Back>, 3> cards;
    platform::DisplayObjectPtr cover;
    const char* typeName() const override { return "game.view.component.shop.booster.Pack"; }

private:
    void build(std::optional<double> id);
    bool locked = false;
};

}  // namespace game::view::component::shop::booster
