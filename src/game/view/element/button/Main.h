#pragma once
// Main-menu button on the "main" sheet: "<type>/active" idle, "<type>/on" while pressed or on.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/view/element/button/Abstract.h"

namespace game::view::element::button {

struct MainOptions {
    std::optional<std::string> type{};
    std::function<void()> onPress{};
};

// Redirects the game's view manager to that scene with the default options; nothing without a
// game application.
void redirectGameView(const std::string& sceneName);

class Main : public Abstract {
public:
    static std::shared_ptr<Main> create(MainOptions options);
    explicit Main(MainOptions options);

    std::string mainType;

    const char* typeName() const override { return "game.view.element.button.Main"; }

protected:
    void init();
    std::string getImageName(const std::string& state) override;
};

}  // namespace game::view::element::button
