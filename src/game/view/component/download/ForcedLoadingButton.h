#pragma once
// The button over something whose bundle must be fetched before use: spins and fills its ring while
// the forced download fetches its bundle, and removes itself once that bundle is complete. It takes
// every tap, so what lies below cannot be used meanwhile.
#include <memory>
#include <string>

#include "game/view/component/download/AbstractLoadingButton.h"

namespace game::view::component::download {

class ForcedLoadingButton : public AbstractLoadingButton {
public:
    // Follows `model` (the game application's "download" model when null) until the button is
    // removed or the model is gone.
    static std::shared_ptr<ForcedLoadingButton> create(const std::string& bundleName, std::shared_ptr<model::Download> model = nullptr);
    const std::string& bundleName() const { return bundleName_; }
    const char* typeName() const override { return "game.view.component.download.ForcedLoadingButton"; }

    ForcedLoadingButton(std::string bundleName, std::shared_ptr<model::Download> model)
        : AbstractLoadingButton(std::move(model)), bundleName_(std::move(bundleName)) {}

protected:
    void addSubscriptions() override;
    void onRemove() override;

private:
    void onBundle(const std::string& bundle);
    void onForcedProgress(std::int64_t done);
    void removeWhenComplete();
    void showProgress() override;

    std::string bundleName_;
    bool building_ = true;
    std::int64_t forcedDone_ = 0, forcedMax_ = 0;
};

}  // namespace game::view::component::download
