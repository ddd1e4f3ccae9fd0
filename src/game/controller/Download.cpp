/*
 * Puts a queue of forced bundles ahead of the inherited background download. forcedPosition_
 * points at the bundle being fetched, and finished entries stay in front of it.
 * continueDownloading chooses between the queue and the base class, forcedStep requests a file or
 * moves to the next bundle, and afterFileStored adds to the progress that prepareForced has reset.
 */
#include "game/controller/Download.h"

#include <algorithm>

#include "core/ProgrammingError.h"
#include "game/model/Download.h"

namespace game::controller {

std::shared_ptr<model::Download> Download::gameModel() const { return getModel<model::Download>("download"); }

int Download::forceBundleDownload(const std::string& bundleName) {
    if (!bundleByName(bundleName)) throw core::ProgrammingError("Download: no bundle named " + bundleName);
    forced_.push_back(bundleName);
    // Finished entries count too: after two fetched bundles a third gets position 3.
    const int position = static_cast<int>(forced_.size());
    continueDownloading();
    return position;
}

bool Download::isBundleInForcedDownloadQueue(const std::string& bundleName) const {
    return std::find(forced_.begin(), forced_.end(), bundleName) != forced_.end();
}

void Download::cancelForcedBundleDownload(const std::string& bundleName) {
    // Searching from the back finds the latest entry of a name queued twice. In the queue A, B, A
    // the base iterator is the end, so the index of A is 3 - 1 = 2.
    const auto it = std::find(forced_.rbegin(), forced_.rend(), bundleName);
    if (it == forced_.rend()) return;
    const auto index = static_cast<std::size_t>(std::distance(forced_.begin(), it.base()) - 1);
    cancelTransfer();
    // Erasing the current entry moves the next one into its position, so forcedPosition_ stays and
    // only the progress is prepared anew. Entries before it are kept, as erasing one would shift
    // the position off the current bundle.
    if (index == forcedPosition_) {
        if (index + 1 == forced_.size()) forcedActive_ = false;
        forced_.erase(forced_.begin() + static_cast<std::ptrdiff_t>(index));
        gameModel()->currentForcedBundle.set("");
        if (forcedPosition_ < forced_.size()) prepareForced(forced_[forcedPosition_]);
    } else if (index > forcedPosition_) {
        forced_.erase(forced_.begin() + static_cast<std::ptrdiff_t>(index));
    }
    continueDownloading();
}

void Download::continueDownloading() {
    // An unset hasConnection counts as no connection and leads to the base class.
    if (hasConnection && hasConnection() && forcedPosition_ < forced_.size()) {
        forcedStep();
        return;
    }
    DownloadController::continueDownloading();
}

void Download::prepareForced(const std::string& bundleName) {
    auto m = gameModel();
    m->maxForcedProgress.set(getDownloadSizeByName(bundleName, true));
    m->currentForcedProgress.set(0);
    m->currentForcedBundle.set(bundleName);
}

void Download::forcedStep() {
    if (!forcedActive_) {
        forcedActive_ = true;
        prepareForced(forced_[forcedPosition_]);
    }
    const auto* bundle = bundleByName(forced_[forcedPosition_]);
    // A bundle with no further file to start is passed like a complete one. The call below then
    // takes the next forced bundle or, at the end of the queue, the background download.
    if (isBundleComplete(bundle) || !downloadNextFileInBundle(bundle)) {
        ++forcedPosition_;
        if (forcedPosition_ < forced_.size()) prepareForced(forced_[forcedPosition_]);
        else forcedActive_ = false;
        continueDownloading();
    }
}

void Download::afterFileStored(std::int64_t size) {
    // Files of the background download must not count towards a forced bundle's progress.
    if (!forcedActive_) return;
    auto m = gameModel();
    m->currentForcedProgress.set(m->currentForcedProgress.get() + size);
}

}  // namespace game::controller
