#pragma once
// A rating badge: the rating icon over a bar with the value, following an observable number.
#include <memory>

#include "core/Observable.h"
#include "core/widget/Number.h"
#include "platform/display/Group.h"

namespace game::view::element {

class Rating : public platform::Group {
public:
    // Follows `model` until the badge is removed or the model is gone, whichever comes first.
    static std::shared_ptr<Rating> create(core::Observable<double>* model);
    void setValue(double value);
    std::string getText() const { return value ? value->text : ""; }
    const char* typeName() const override { return "game.view.element.Rating"; }

protected:
    void onRemove() override;

private:
    core::WeakObservable<core::Observable<double>> model;
    std::shared_ptr<core::widget::Number> value;
};

}  // namespace game::view::element
