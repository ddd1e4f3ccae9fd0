#pragma once
// An effect of code on a display object or on a captured copy of it (the copy is drawn just above
// the object and removed at the end). It runs once: it ends on completion, on cancel() and on the
// removal of the object or the copy, each time calling its run callback once.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/Capture.h"
#include "platform/display/DisplayObject.h"

namespace game::view::effect::codeEffect {

struct CodeEffectOptions {
    std::string effectName = "FadeInOut";
    double time = 500;
    bool createCopy = true;
    bool createCopyImmediate = false;
};

// One configuration row of an effect name.
struct EffectConfig {
    std::optional<std::string> mask;  // image file
    double maskWidth = 0, maskHeight = 0;
    double white = 0.843, black = 0.565, gamma = 1, addAlpha = 1;      // levels while shown
    double outWhite = 1, outBlack = 0.9999999, outGamma = 1;            // fade-out levels
    bool fadeInOut = false;
};

class CodeEffect : public std::enable_shared_from_this<CodeEffect> {
public:
    virtual ~CodeEffect() = default;

    // Starts the effect and gives true; false (with the debug line "CodeEffect: run does not
    // work!") when it is running, spent, without configuration or without object.
    bool run(std::function<void()> callback);
    void cancel();
    std::shared_ptr<platform::Capture> getCopyObject() const { return copy_; }
    bool isRunning() const { return running_; }
    // The object the filter acts on: the copy when there is one, else the given object.
    platform::DisplayObjectPtr reference() const;

protected:
    CodeEffect(platform::DisplayObjectPtr object, CodeEffectOptions options);
    void init();
    virtual std::optional<EffectConfig> getEffectConfig(const std::string& effectName) const;
    virtual void onCancel() {}
    // Ends the effect: stops listening, removes the copy, forgets the objects, calls back once.
    void end();

    CodeEffectOptions options;
    std::optional<EffectConfig> config;

private:
    void capture();
    std::weak_ptr<platform::DisplayObject> object_;
    std::shared_ptr<platform::Capture> copy_;
    std::function<void()> callback_;
    bool running_ = false;
    bool spent_ = false;
    platform::DisplayObject::ListenerId objectListener_ = 0, copyListener_ = 0;
};

}  // namespace game::view::effect::codeEffect
