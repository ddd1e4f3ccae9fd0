#pragma once
// The lobby's mandatory asset download: shows the "download" scene while it runs, and after a
// failed file tries again after the retry delay (the lobby offers no resume). A pause stored by
// the game's background download does not hold it back.
#include "core/application/DownloadController.h"

namespace lobby::controller {

class Download : public core::application::DownloadController {
public:
    explicit Download(core::application::ModelTablePtr models) : DownloadController(std::move(models), true) {}
    void continueDownloading() override;

protected:
    void afterError() override { scheduleRetry(); }
    void onRetry() override;

private:
    bool sceneShown_ = false;
};

}  // namespace lobby::controller
