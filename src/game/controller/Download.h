#pragma once
// The game's background download of the bundles that are not mandatory, with a queue of forced
// bundles that are fetched first, also while the background download is paused or failed.
#include <string>
#include <vector>

#include "core/application/DownloadController.h"

namespace game::model {
class Download;
}

namespace game::controller {

class Download : public core::application::DownloadController {
public:
    explicit Download(core::application::ModelTablePtr models) : DownloadController(std::move(models), false) {}

    // Queues a bundle of the list (an unknown name is a programming error) and runs a step;
    // returns its position in the queue, from 1.
    int forceBundleDownload(const std::string& bundleName);
    void cancelForcedBundleDownload(const std::string& bundleName);
    // Also true for entries already fetched.
    bool isBundleInForcedDownloadQueue(const std::string& bundleName) const;
    bool isForcedDownloadActive() const { return forcedActive_; }

    void continueDownloading() override;

protected:
    void afterFileStored(std::int64_t size) override;

private:
    void forcedStep();
    void prepareForced(const std::string& bundleName);
    std::shared_ptr<model::Download> gameModel() const;

    std::vector<std::string> forced_;
    std::size_t forcedPosition_ = 0;
    bool forcedActive_ = false;
};

}  // namespace game::controller
