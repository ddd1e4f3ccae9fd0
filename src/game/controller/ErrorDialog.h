#pragma once
// The game's error dialog ("general.Error") for the controllers: the text, and a retry button when
// onRetry is given. Without a running game view nothing is shown.
#include <functional>
#include <string>

namespace game::controller {

void showErrorDialog(const std::string& text, std::function<void()> onRetry = {});

}  // namespace game::controller
