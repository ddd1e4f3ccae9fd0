#include "game/view/component/achievements/reached/Check.h"

#include "core/AssetLoader.h"
#include "platform/display/Image.h"
#include "core/helper.h"
#include "game/view/effect/Registry.h"

namespace game::view::component::achievements::reached {

std::shared_ptr<Check> Check::create() {
    auto check = std::make_shared<Check>();
    check->insert(core::AssetLoader::instance().newImageRect("game/assets/img/ui/achievements/reached/check_background.png", WIDTH, HEIGHT));
    return check;
}

void Check::animate(std::function<void()> onComplete) {
    if (mark_) mark_->removeSelf();
    mark_.reset();
    std::weak_ptr<Check> weak = std::static_pointer_cast<Check>(shared_from_this());
    auto done = [weak, onComplete = std::move(onComplete)] {
        auto self = weak.lock();
        if (self && !self->isRemoved() && onComplete) onComplete();
    };
    // A mark that cannot be built (its sheet missing) leaves the check without it.
    try {
        mark_ = effect::playEffect(MARK_EFFECT, "", std::static_pointer_cast<platform::Group>(shared_from_this()), done);
    } catch (const std::exception& e) {
        core::helper::debug::print(std::string("achievement check mark not built: ") + e.what());
        done();
        return;
    }
    if (!mark_) return;
    // The mark is a centred sprite: its middle on the check's middle, its top MARK_Y down.
    mark_->x = WIDTH / 2;
    mark_->y = MARK_Y + mark_->height() / 2;
}

}  // namespace game::view::component::achievements::reached
