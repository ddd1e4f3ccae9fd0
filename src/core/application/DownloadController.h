#pragma once
// Base of the two download controllers: fetches the missing files of the asset bundles that belong
// to it (the lobby's: `mandatory` true; the game's: the others) into the caches directory, one file
// at a time, by ascending `priority`, each bundle's required bundles first. Everything runs on the
// loop: transfer events and the 5000 ms retry are callbacks, at most one transfer runs and at most
// one retry wait is pending.
//
// A file is stored only when its transfer ended with a 2xx status and exactly the listed `size`;
// names that are not plain file names (a "/", "\\", "..", an absolute or empty name) are never
// fetched and do not count. A file whose `size` is missing, 0 or no whole number is a bad list
// entry: it is reported and fails the download without a transfer (no size could ever match).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/application/Controller.h"
#include "core/application/DownloadModel.h"

namespace core::application {

class DownloadController : public Controller {
public:
    static constexpr double NETWORK_ERROR_RETRY_DELAY = 5000;

    DownloadController(ModelTablePtr models, bool loadMandatoryBundles);
    ~DownloadController() override;

    // Prepares the list and, unless the model is PAUSED, resumes; calls back at once.
    void init(Callback callback) override;
    void prepareDownloadList();
    void pauseDownload();
    void resumeDownload();
    // One step: the next missing file, DONE when nothing is left, or a retry in 5000 ms while
    // offline, paused or failed.
    virtual void continueDownloading();

    // Whether the device has a network connection; the platform's answer by default.
    std::function<bool()> hasConnection;

    // Bundle names of this run's list in fetch order.
    const std::vector<std::string>& downloadList() const { return list_; }

    static bool isSafeFileName(const std::string& name);

protected:
    bool isBundleComplete(const nlohmann::json* bundle) const;
    bool isBundleCompleteByName(const std::string& name) const;
    std::int64_t getDownloadSize(const nlohmann::json* bundle, bool includeRequires) const;
    std::int64_t getDownloadSizeByName(const std::string& name, bool includeRequires) const;
    bool checkIfFileExists(const std::string& fileName) const;
    // Fetches the next missing file of the bundle or of its first incomplete required bundle;
    // false when there was none.
    bool downloadNextFileInBundle(const nlohmann::json* bundle, int depth = 0);
    void downloadFile(const std::string& fileName, const std::string& path, std::int64_t size);
    int getStatus() const;
    void setStatus(int status);
    // After a failed file; `permanent` for a bad list entry, which no retry mends. The base waits
    // for a resume.
    virtual void afterError(bool permanent) { (void)permanent; }
    // After a file of `size` bytes was stored, before the next step.
    virtual void afterFileStored(std::int64_t size) { (void)size; }
    // Runs a step after NETWORK_ERROR_RETRY_DELAY unless a wait is pending.
    void scheduleRetry();
    virtual void onRetry() { continueDownloading(); }
    void cancelTransfer();

    std::shared_ptr<DownloadModel> model() const;
    const nlohmann::json* bundleByName(const std::string& name) const;

    bool loadMandatoryBundles_;
    std::vector<std::string> list_;
    std::size_t position_ = 0;
    std::optional<std::uint64_t> transfer_;
    bool retryPending_ = false;
    std::string tag_;

private:
    void badEntry(const std::string& fileName, const nlohmann::json& entry);
    void fail(const std::string& fileName, const std::string& error, bool permanent);
    void finishFile(std::uint64_t transfer, const std::string& fileName, std::int64_t size, bool ok,
                    const std::string& error);
    std::uint64_t transferRun_ = 0;
};

}  // namespace core::application
