#pragma once
// The lobby's mandatory asset download: shows the "download" scene while it runs. After a failed
// file it tries again after the retry delay, at most MAX_AUTOMATIC_RETRIES times in a row; then,
// or at once for a bad list entry, which no retry mends, the model's `failed` is set and the
// scene offers `retry`. A pause stored by the game's background download does not hold it back.
#include "core/application/DownloadController.h"

namespace lobby::controller {

class Download : public core::application::DownloadController {
public:
    static constexpr int MAX_AUTOMATIC_RETRIES = 3;

    explicit Download(core::application::ModelTablePtr models) : DownloadController(std::move(models), true) {}
    void continueDownloading() override;
    // The player's retry after the failure: the automatic retries count from 0 again.
    void retry();

protected:
    void afterError(bool permanent) override;
    void afterFileStored(std::int64_t size) override;
    void onRetry() override;

private:
    bool sceneShown_ = false;
    int failuresInARow_ = 0;
};

}  // namespace lobby::controller
