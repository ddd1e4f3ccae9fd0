#pragma once
// Character (or account) creation on a development world: the label "Region/Server", a picker of
// the development worlds (the first selected), "Erstellen" and, unless `initialCreate`, "Abbrechen"
// back to "characters". "Erstellen" takes no more presses once it has sent its request.
#include <memory>
#include <vector>

#include "core/application/view/Scene.h"
#include "core/widget/Button.h"
#include "platform/display/Group.h"

namespace lobby::view::scene {

class Dev : public core::application::view::Scene {
public:
    static constexpr double PICKER_WIDTH = 420, ENTRY_HEIGHT = 56;

    Dev() : Scene("lobby", "dev") {}

    // Selects the picker entry (from 1).
    void select(int index);
    int getSelected() const { return selected_; }
    const std::shared_ptr<core::widget::Button>& getCreateButton() const { return createButton_; }
    const std::shared_ptr<core::widget::Button>& getCancelButton() const { return cancelButton_; }

protected:
    void onCreate(const platform::SceneEvent& event) override;

private:
    void create();

    bool initialCreate_ = false;
    int selected_ = 1;
    std::vector<std::shared_ptr<platform::DisplayObject>> highlights_;
    std::shared_ptr<core::widget::Button> createButton_;
    std::shared_ptr<core::widget::Button> cancelButton_;
};

}  // namespace lobby::view::scene
