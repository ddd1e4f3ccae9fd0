#pragma once
// A rating badge: the rating icon over a bar with the value, following an observable number.
#include <memory>

#include "core/Observable.h"
#include "core/widget/Number.h"
#include "platform/display/Group.h"

namespace game::view::element {

class Rating : public platform::Group {
public:
    // `model` must outlive the badge.
    static std::shared_ptr<Rating> create(core::Observable<double>* model);
    void setValue(double value);
    std::string getText() const { return value ? value->text : ""; }
    const char* typeName() const override { return "game.view.element.Rating"; }

protected:
    void onRemove() override;

private:
    core::Observable<double>* model = nullptr;
    std::shared_ptr<core::widget::Number> value;
};

}  // namespace game::view::element
