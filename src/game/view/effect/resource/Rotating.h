#pragma once
// A spinning resource icon that its user places, scales and removes. For now it shows the still
// icon of the resource; run() and stop() start and pause it.
#include <memory>
#include <string>

#include "platform/display/Group.h"
#include "platform/display/Image.h"

namespace game::view::effect::resource {

class Rotating : public platform::Group {
public:
    static constexpr double SIZE = 44;
    static std::shared_ptr<Rotating> create(const std::string& resourceType);

    void run() { running = true; }
    void stop() { running = false; }
    bool isRunning() const { return running; }
    const std::string& getType() const { return type; }
    const char* typeName() const override { return "game.view.effect.resource.Rotating"; }

private:
    std::string type;
    bool running = false;
};

}  // namespace game::view::effect::resource
