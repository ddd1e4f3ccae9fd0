#pragma once
// The button of the game's background download: spins and fills its ring while the download runs,
// stands still in any other status, and opens the download popup when tapped.
#include <memory>

#include "game/view/component/download/AbstractLoadingButton.h"

namespace game::view::component::download {

class BackgroundLoadingButton : public AbstractLoadingButton {
public:
    // Follows `model` (the game application's "download" model when null) until the button is
    // removed or the model is gone.
    static std::shared_ptr<BackgroundLoadingButton> create(std::shared_ptr<model::Download> model = nullptr);
    const char* typeName() const override { return "game.view.component.download.BackgroundLoadingButton"; }

    explicit BackgroundLoadingButton(std::shared_ptr<model::Download> model) : AbstractLoadingButton(std::move(model)) {}

protected:
    void addSubscriptions() override;
    bool tap() override;
    void onRemove() override;

private:
    void onStatus(int status);
    void showProgress() override;

};

}  // namespace game::view::component::download
