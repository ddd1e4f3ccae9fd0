#pragma once
// The player's level emblem and experience bar. setLevelXp shows a state at once; animateGain
// counts from the shown state up to a new one across level-ups in 50 ms ticks.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/TouchHandler.h"
#include "core/TaggedTimer.h"
#include "core/widget/Number.h"
#include "core/widget/Text.h"
#include "game/view/element/FillFrame.h"
#include "platform/display/Group.h"
#include "platform/display/Image.h"

namespace game::view::element::account {

struct WithXpOptions {
    std::optional<bool> showLevel{}, showXp{}, interactive{};  // true, true, false
    std::optional<double> x{}, y{};                            // AccountProgress only
    static WithXpOptions fromJson(const nlohmann::json& record);
    // Given members win; the others come from `defaults`.
    WithXpOptions& mergeOver(const WithXpOptions& defaults);
};

class WithXp : public platform::Group {
public:
    static constexpr double BAR_WIDTH = 249, BAR_HEIGHT = 33;
    static constexpr double TICK_MS = 50;
    static constexpr int GAIN_TICKS = 40;

    struct LevelXp {
        double level = 0, xp = 0, xpMax = 0;
        bool operator==(const LevelXp&) const = default;
    };

    static std::shared_ptr<WithXp> create(WithXpOptions options = {});

    void setLevelXp(double level, double xp, double xpMax);
    // Counts up to the new state across level-ups, then calls onComplete. A gain of 0 or less, or
    // a target below the shown state, shows the target at once and calls onComplete.
    void animateGain(double newLevel, double newXp, double newXpMax, double xpGained, std::function<void()> onComplete = {});

    const std::optional<LevelXp>& getShownState() const { return shown; }
    double getFillWidth() const { return fill ? fill->shownWidth() : 0; }
    std::string getLevelText() const { return levelNumber ? levelNumber->text : ""; }
    std::string getXpText() const { return xpText ? xpText->text : ""; }
    bool hasEmblem() const { return emblem != nullptr; }
    bool hasBar() const { return barBackground != nullptr; }
    bool isInteractive() const { return tapHandler != nullptr; }
    const WithXpOptions& getOptions() const { return options; }
    const char* typeName() const override { return "game.view.element.account.WithXp"; }

protected:
    void build();
    void makeInteractive();
    // The clean-up at removal.
    virtual void finalize();
    void onRemove() override;

    WithXpOptions options;

private:
    void show(const LevelXp& state);
    std::shared_ptr<platform::Image> emblem, barBackground;
    std::shared_ptr<FillFrame> fill;
    std::shared_ptr<core::widget::Number> levelNumber;
    std::shared_ptr<core::widget::Text> xpText;
    std::optional<LevelXp> shown;
    std::unique_ptr<core::TouchHandler> tapHandler;
    bool removed = false;
    std::string timerTag;
};

}  // namespace game::view::element::account
