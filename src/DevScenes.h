#pragma once
// Development scenes: classes registered under "dev.<Name>" that the command line opens by name.
#include <string>
#include <vector>

namespace platform {
class Engine;
}

// The registered development scenes, sorted.
std::vector<std::string> devSceneNames();
// Builds "dev.<name>" (or the full name) and shows it. False with the reason when there is none.
bool openDevScene(platform::Engine& engine, const std::string& name, std::string* error);
// Development scenes of the game application ("dev.screens"): they need the running game, so the
// client starts as usual and the game opens the scene in place of its first screen. Sorted; those
// that also run on their own are left out.
std::vector<std::string> gameDevSceneNames();
bool isGameDevScene(const std::string& name);
