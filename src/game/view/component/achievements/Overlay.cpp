#include "game/view/component/achievements/Overlay.h"

#include "core/TaggedTimer.h"
#include "core/helper.h"
#include "platform/display/Display.h"
#include "platform/runtime/Runtime.h"

namespace game::view::component::achievements {

std::shared_ptr<Overlay> Overlay::create() {
    auto layer = platform::makeDisplayObject<Overlay>();
    layer->tag_ = core::helper::generateId();
    layer->toFront();
    return layer;
}

void Overlay::showPrompt(const model::Achievements::Entry& entry, std::function<void()> onComplete) {
    // Scenes and stage elements inserted since keep to their place below the prompts.
    toFront();
    auto prompt = reached::Prompt::create(entry);
    const auto& display = platform::Display::current();
    const auto box = prompt->childrenBounds();
    prompt->setPlace((display.contentWidth() - box.width()) / 2 - box.xMin,
                     display.contentHeight() - BOTTOM_MARGIN - box.height() - box.yMin);
    insert(prompt);
    prompt_ = prompt;
    std::weak_ptr<Overlay> weakSelf = std::static_pointer_cast<Overlay>(shared_from_this());
    std::weak_ptr<reached::Prompt> weakPrompt = prompt;
    prompt->show([weakSelf, weakPrompt, onComplete = std::move(onComplete)] {
        auto self = weakSelf.lock();
        if (!self || self->isRemoved()) return;
        core::timer().performWithDelay(
            HOLD_MS,
            [weakPrompt, onComplete](const platform::TimerEvent&) {
                auto shown = weakPrompt.lock();
                if (!shown || shown->isRemoved()) return;
                shown->hide([weakPrompt, onComplete] {
                    if (auto gone = weakPrompt.lock()) gone->removeSelf();
                    if (onComplete) onComplete();
                });
            },
            self->tag_);
    });
}

void Overlay::onRemove() {
    if (platform::Runtime::exists()) core::timer().cancel(tag_);
    Group::onRemove();
}

}  // namespace game::view::component::achievements
