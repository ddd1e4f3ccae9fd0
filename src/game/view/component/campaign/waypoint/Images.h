#pragma once
// The pictures of a battle-set flag: far, a still image; near, an animated sprite that rests on its
// last frame and can play its appearance or change of status once.
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/display/Group.h"

namespace game::view::component::campaign::waypoint {

class AbstractImage : public platform::Group {
public:
    // Fades the inner picture to opacity 1 over time times its missing opacity, then calls back.
    void fadeIn(double time, std::function<void()> callback);
    // Fades the inner picture to 0 over time times its opacity, removes it, then calls back.
    void fadeOut(double time, std::function<void()> callback);
    virtual void upgrade(const nlohmann::json& imageConfig, std::function<void()> callback) = 0;
    virtual void playAnimation(std::function<void()> callback) = 0;
    const platform::DisplayObjectPtr& getImage() const { return image; }
    const nlohmann::json& getImageConfig() const { return imageConfig; }
    virtual bool isNear() const = 0;

    nlohmann::json imageConfig;

protected:
    platform::DisplayObjectPtr image;
    std::string transitionTag;
};

class FarImage : public AbstractImage {
public:
    static std::shared_ptr<FarImage> create(const nlohmann::json& imageConfig, bool isVisible);
    // Stores the entry and calls back at once; the picture stays until the next kind switch.
    void upgrade(const nlohmann::json& imageConfig, std::function<void()> callback) override;
    void playAnimation(std::function<void()> callback) override;
    bool isNear() const override { return false; }
    const char* typeName() const override { return "game.view.component.campaign.waypoint.FarImage"; }
};

class NearImage : public AbstractImage {
public:
    static std::shared_ptr<NearImage> create(const nlohmann::json& imageConfig, bool isVisible);
    // Takes the entry and plays its sprite once, already visible.
    void upgrade(const nlohmann::json& imageConfig, std::function<void()> callback) override;
    // Plays the sprite once from frame 1 and calls back at its end.
    void playAnimation(std::function<void()> callback) override;
    bool isNear() const override { return true; }
    const char* typeName() const override { return "game.view.component.campaign.waypoint.NearImage"; }

private:
    void makeSprite(double opacity);
};

}  // namespace game::view::component::campaign::waypoint
