#pragma once
// The end-turn button's transitions "<Old>To<New>" over "PlayerTurn", "EnemyTurn" and "NoAction".
// run(callback, random) calls back when the one-shot part ends (at once for NoActionToPlayerTurn);
// looping parts are added on top and run until the button removes the transition.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/view/effect/Sprite.h"

namespace game::view::effect::combat::endTurn {

class Transition : public platform::Group {
public:
    static std::shared_ptr<Transition> create(const std::string& from, const std::string& to);
    void run(std::function<void()> callback = nullptr, bool random = false);
    // The sprites shown, bottom first.
    std::vector<std::shared_ptr<Sprite>> sprites() const;
    const char* typeName() const override { return className_.c_str(); }
    static const std::vector<std::string>& classNames();

private:
    std::string from_, to_, className_;
};

}  // namespace game::view::effect::combat::endTurn
