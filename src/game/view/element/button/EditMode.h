#pragma once
// The edit-mode toggle (a view element) on the "icon" sheet: "check/<state>" in edit mode,
// "edit/<state>" otherwise. A press switches the mode and calls setEditable on every item the
// provider gives.
//
// init params: {state ("active"), x, y, isInEditMode (false), getItems: a provider handle from
// registerItemProvider (none: no items)}.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/application/layer/Layer.h"
#include "game/view/element/button/Abstract.h"

namespace game::view::element::button {

class Editable {
public:
    virtual ~Editable() = default;
    virtual void setEditable(bool isEditable) = 0;
};

class EditMode : public Abstract, public core::application::layer::ViewElement {
public:
    using ItemProvider = std::function<std::vector<std::shared_ptr<Editable>>()>;

    static std::shared_ptr<EditMode> create();
    EditMode();

    // A handle by which params name a provider (providers are compared by it).
    static std::uint64_t registerItemProvider(ItemProvider provider);
    static void unregisterItemProvider(std::uint64_t handle);

    void init(const nlohmann::json& params) override;
    bool isEqual(const nlohmann::json& params) const override;
    void setEditMode(bool isInEditMode);
    bool getEditMode() const { return isInEditMode_; }

    const char* typeName() const override { return "game.view.element.button.EditMode"; }

protected:
    std::string getImageName(const std::string& state) override {
        return std::string(isInEditMode_ ? "check/" : "edit/") + state;
    }
    void onStateChange(const std::string& state) override;

private:
    std::vector<std::shared_ptr<Editable>> items() const;

    bool isInEditMode_ = false;
    std::optional<std::uint64_t> getEditables_{};
    std::string currentState_ = "active";
};

}  // namespace game::view::element::button
