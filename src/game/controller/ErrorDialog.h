#pragma once
// The game's error dialog ("general.Error") for the controllers: the text, a retry button when
// onRetry is given, and onCancel run after the dialog has gone when the player cancels. Without a
// running game view nothing is shown.
#include <functional>
#include <string>

namespace game::controller {

void showErrorDialog(const std::string& text, std::function<void()> onRetry = {}, std::function<void()> onCancel = {});

// Leaves the game for the start of the lobby: where a declined retry of the game's own data leads.
void restartLobby();

}  // namespace game::controller
