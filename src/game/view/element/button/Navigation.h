#pragma once
// Sub-screen navigation button on the "navigation" sheet: "<type>/<state>". While locked, state
// changes leave the frame as it is.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/view/element/button/Abstract.h"

namespace game::view::element::button {

struct NavigationOptions {
    std::optional<std::string> type{};  // "mine" by default
    std::function<void()> onPress{};
};

class Navigation : public Abstract {
public:
    static std::shared_ptr<Navigation> create(NavigationOptions options = {});
    explicit Navigation(NavigationOptions options);

    const std::string& getType() const { return navigationType_; }
    void setLocked(bool isLocked) { locked_ = isLocked; }
    bool isLocked() const { return locked_; }

    const char* typeName() const override { return "game.view.element.button.Navigation"; }

protected:
    std::string getImageName(const std::string& state) override { return navigationType_ + "/" + state; }
    void onStateChange(const std::string& state) override;

private:
    std::string navigationType_;
    bool locked_ = false;
};

}  // namespace game::view::element::button
