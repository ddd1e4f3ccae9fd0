#pragma once
// One field of the mine map: its picture (following the record's type), the digging effect while
// a dig of it is under way, and the dig, loot and error animations. A tap digs a covered,
// mineable field; a dug-out field lets taps through.
#include <functional>
#include <memory>

#include <nlohmann/json.hpp>

#include "game/model/mine/Field.h"
#include "platform/display/Group.h"

namespace game::view::component::mine {

class Map;

class Field : public platform::Group {
public:
    static constexpr double PADDING_LEFT = 288, PADDING_TOP = 314;
    static constexpr double LOOT_RISE = 100, LOOT_MS = 1000, LOOT_END_ALPHA = 0.2;
    static constexpr double FOG_SCALE = 1.48;

    static std::shared_ptr<Field> create(model::mine::FieldPtr model, const std::shared_ptr<Map>& map, double tileWidth,
                                         double tileHeight);
    // The map position of field (x, y).
    static std::pair<double, double> positionOf(int x, int y);

    model::mine::FieldPtr model;
    std::weak_ptr<Map> map;
    bool interacting = false;
    platform::DisplayObjectPtr interactEffect;
    platform::DisplayObjectPtr image;

    void position();
    bool tap(const platform::DisplayEvent& event);
    void startInteract();
    void stopInteract();
    void animateProgress(std::function<void()> onFinish);
    void animateLoot(const nlohmann::json& loot, std::function<void()> onFinish = nullptr);
    void animateError(const nlohmann::json& errors);
    void revealShadow();
    // The picture's asset path (empty for a dug-out field), for tests.
    const std::string& getPicturePath() const { return picturePath; }
    const char* typeName() const override { return "game.view.component.mine.Field"; }

protected:
    void onRemove() override;

private:
    void redraw();
    double tileWidth = 120, tileHeight = 120;
    std::string picturePath;
};

}  // namespace game::view::component::mine
