#pragma once
// The full-screen background picture carried across scenes. Its image (1367 x 768, centred
// horizontally) and its background effect live on the display stage itself, below all scenes, so
// they stay still while scenes change above them.
#include <memory>
#include <optional>
#include <string>

#include "core/application/layer/Layer.h"
#include "game/view/effect/screenBackground/Default.h"
#include "platform/display/Group.h"
#include "platform/display/Image.h"

namespace game::view::element {

class FullScreenImage : public platform::Group, public core::application::layer::ViewElement {
public:
    static constexpr double WIDTH = 1367, HEIGHT = 768;
    static std::shared_ptr<FullScreenImage> create() { return platform::makeDisplayObject<FullScreenImage>(); }

    void init(const nlohmann::json& params) override;
    bool isEqual(const nlohmann::json& params) const override;

    std::optional<std::string> imageName, effectName;
    const std::shared_ptr<platform::Image>& getImage() const { return image; }
    const std::shared_ptr<effect::screenBackground::Effect>& getEffect() const { return effect; }
    const char* typeName() const override { return "game.view.element.FullScreenImage"; }

protected:
    void onRemove() override;

private:
    std::shared_ptr<platform::Image> image;
    std::shared_ptr<effect::screenBackground::Effect> effect;
};

}  // namespace game::view::element
