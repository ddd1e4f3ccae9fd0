#pragma once
// Development scene: the effect presets. The looping ones (lava lines, background fire, auras,
// decorations, field, highlights, spinners) run side by side; the stage on the right plays every
// preset in turn with its name above it, each until it calls back (endless ones, and any that has not called back, for 3500 ms), a
// bloom and a firework among them. Registered as "dev.EffectGallery".
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/application/view/Scene.h"
#include "core/widget/Text.h"

namespace game::view::scene::dev {

class EffectGallery : public core::application::view::Scene {
public:
    static constexpr const char* REGISTRY_NAME = "dev.EffectGallery";
    static constexpr double ENDLESS_MS = 3500, PAUSE_MS = 200;
    EffectGallery();

    // The presets the stage plays, in order: class name and argument.
    static const std::vector<std::pair<std::string, std::string>>& playlist();

protected:
    void onCreate(const platform::SceneEvent& event) override;
    void onDestroy(const platform::SceneEvent& event) override;

private:
    void playNext();
    void populate(const std::shared_ptr<platform::Group>& g);

    std::shared_ptr<platform::Group> stage_;
    std::shared_ptr<core::widget::Text> caption_;
    std::size_t next_ = 0;
    std::string tag_;
};

}  // namespace game::view::scene::dev
