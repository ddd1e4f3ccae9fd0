#pragma once
// The achievement prompt layer: a group on the stage above the scenes that holds the reached
// prompts while they show, one at a time as the achievements controller hands them over.
#include <functional>
#include <cstdint>
#include <memory>
#include <string>

#include "game/model/Achievements.h"
#include "game/view/component/achievements/reached/Prompt.h"
#include "platform/display/Group.h"

namespace game::view::component::achievements {

class Overlay : public platform::Group {
public:
    static constexpr double BOTTOM_MARGIN = 50;
    static constexpr double HOLD_MS = 1200;
    // A prompt's whole time on screen: growth, check pulse, check mark, hold and shrink.
    static constexpr double PROMPT_MS =
        reached::Prompt::GROW_MS + 2 * reached::Prompt::PULSE_MS + reached::Check::MARK_MS + HOLD_MS + reached::Prompt::SHRINK_MS;

    // Made on the current stage, in front of everything on it.
    static std::shared_ptr<Overlay> create();

    // Shows the prompt of the entry centred horizontally with its bottom edge BOTTOM_MARGIN above the
    // screen's bottom; HOLD_MS after it has appeared it hides, is removed, and onComplete runs.
    // Removing the layer drops onComplete.
    void showPrompt(const model::Achievements::Entry& entry, std::function<void()> onComplete);

    // The prompt on show, or null.
    std::shared_ptr<reached::Prompt> getPrompt() const {
        auto prompt = prompt_.lock();
        return prompt && !prompt->isRemoved() ? prompt : nullptr;
    }
    const char* typeName() const override { return "game.view.component.achievements.Overlay"; }

protected:
    void onRemove() override;

private:
    // While a prompt shows, the layer keeps itself in front of what the stage gets meanwhile (scenes
    // brought forward by a change of scene, their view elements).
    void keepInFront(bool on);

    std::weak_ptr<reached::Prompt> prompt_;
    std::string tag_;
    std::uint64_t frameListener_ = 0;
};

}  // namespace game::view::component::achievements
