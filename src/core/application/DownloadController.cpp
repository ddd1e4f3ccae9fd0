/*
 * Downloads the missing files of the asset bundles one at a time into the caches directory.
 * prepareDownloadList collects the incomplete bundles, and continueDownloading picks the next
 * file, which downloadFile fetches and finishFile books before the cycle goes on. The status in
 * the download model steers this: files are fetched only while it is IN_PROGRESS. What is present
 * is read from the disk each time, so a new run carries on where the last one ended. transferRun_
 * tells callbacks of the current transfer from late ones.
 */
#include "core/application/DownloadController.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "core/TaggedTimer.h"
#include "core/application/AssetBundles.h"
#include "core/data/Reader.h"
#include "core/helper.h"
#include "core/helper/debugHelper.h"
#include "core/helper/errorReport.h"
#include "platform/engine/Engine.h"
#include "platform/net/Http.h"
#include "platform/runtime/Runtime.h"
#include "platform/system/Files.h"

namespace core::application {
namespace {
constexpr int MAX_REQUIRE_DEPTH = 32;
constexpr const char* FETCH_SUFFIX = ".fetch";

using data::Reader;

// A non-negative whole number of a record (a number or numeric text), 0 when it has none.
std::int64_t wholeNumber(const nlohmann::json& record, const char* key) {
    const auto n = Reader(record, "file").number(key);
    if (!n) return 0;
    const double v = *n;
    // The upper limit lies below 2^53, so the double still holds the whole number exactly. 12.5,
    // -1 and NaN all give 0, which callers treat as no usable size.
    if (v < 0 || v > 9.0e15 || v != std::floor(v)) return 0;
    return static_cast<std::int64_t>(v);
}

double priorityOf(const nlohmann::json& bundle) { return Reader(bundle, "bundle").number("priority", 0); }

const nlohmann::json& filesOf(const nlohmann::json& bundle) { return Reader(bundle, "bundle").record("files"); }

const nlohmann::json& requiresOf(const nlohmann::json& bundle) { return Reader(bundle, "bundle").list("requires"); }

std::filesystem::path cachesDirectory() {
    // Without an engine the path is empty, and file names then resolve against the working
    // directory.
    return platform::Engine::exists() ? platform::Engine::current().files().cachesDirectory() : std::filesystem::path();
}
}  // namespace

DownloadController::DownloadController(ModelTablePtr models, bool loadMandatoryBundles)
    : Controller(std::move(models)), hasConnection([] { return platform::Http::isNetworkReachable(); }),
      loadMandatoryBundles_(loadMandatoryBundles), tag_("download." + helper::generateId()) {}

DownloadController::~DownloadController() {
    // Both the HTTP service and the timers belong to the runtime, so nothing can be cancelled once
    // it is gone.
    if (!platform::Runtime::exists()) return;
    if (transfer_) platform::http().cancel(*transfer_);
    timer().cancel(tag_);
}

bool DownloadController::isSafeFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The length 4 is needed because the set contains a NUL character, at which a plain C string
    // would end and lose the colon.
    return name.find_first_of(std::string("/\\\0:", 4)) == std::string::npos;
}

std::shared_ptr<DownloadModel> DownloadController::model() const { return getModel<DownloadModel>("download"); }

// The result points into the bundle table, so it must not be kept across a call of setBundles.
const nlohmann::json* DownloadController::bundleByName(const std::string& name) const {
    const auto& list = assetbundles::bundles();
    const auto it = list.find(name);
    return it != list.end() && it->is_object() ? &*it : nullptr;
}

void DownloadController::init(Callback callback) {
    prepareDownloadList();
    // A paused status survives init: the list is prepared, but nothing is fetched until
    // resumeDownload.
    if (getStatus() != DownloadModel::PAUSED) resumeDownload();
    if (callback) callback();
}

void DownloadController::prepareDownloadList() {
    list_.clear();
    position_ = 0;
    std::vector<std::pair<double, std::string>> order;
    const auto& bundles = assetbundles::bundles();
    for (auto it = bundles.begin(); it != bundles.end(); ++it) {
        if (!it->is_object()) continue;
        const bool mandatory = Reader(*it, "bundle").boolean("mandatory");
        // Each controller handles one kind only, mandatory or optional bundles, as chosen in the
        // constructor.
        if (mandatory != loadMandatoryBundles_) continue;
        if (isBundleComplete(&*it)) continue;
        order.emplace_back(priorityOf(*it), it.key());
    }
    // Lower numbers come first, and the stable sort keeps table order among equals: with a=2, b=0,
    // c=2 the list is b, a, c.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::int64_t missing = 0;
    for (const auto& [priority, name] : order) {
        list_.push_back(name);
        // Required bundles are left out of the sum; one that is on the list itself would otherwise
        // be counted twice.
        missing += getDownloadSizeByName(name, false);
    }
    auto m = model();
    m->currentTotalProgress.set(0);
    m->maxTotalProgress.set(missing);
}

void DownloadController::pauseDownload() {
    // The transfer is dropped, not suspended; resumeDownload requests the unfinished file again.
    cancelTransfer();
    setStatus(DownloadModel::PAUSED);
}

void DownloadController::resumeDownload() {
    // The status must be set first, because continueDownloading fetches nothing in any other
    // state.
    setStatus(DownloadModel::IN_PROGRESS);
    continueDownloading();
}

void DownloadController::continueDownloading() {
    if (getStatus() == DownloadModel::DONE) return;
    // An empty hasConnection counts as offline. Paused and failed states also end here, with a
    // retry timer and no fetch.
    if (!(hasConnection && hasConnection()) || getStatus() != DownloadModel::IN_PROGRESS) {
        scheduleRetry();
        return;
    }
    while (position_ < list_.size() && isBundleCompleteByName(list_[position_])) ++position_;
    if (position_ >= list_.size()) {
        setStatus(DownloadModel::DONE);
        return;
    }
    if (!downloadNextFileInBundle(bundleByName(list_[position_]))) {
        // Nothing fetchable is missing (only unsafe names): count the bundle as done.
        ++position_;
        continueDownloading();
    }
}

void DownloadController::scheduleRetry() {
    // One timer at a time, however often this is called. The flag is cleared before onRetry so
    // that onRetry can schedule the next one.
    if (retryPending_) return;
    retryPending_ = true;
    std::weak_ptr<Controller> weak = weak_from_this();
    timer().performWithDelay(
        NETWORK_ERROR_RETRY_DELAY,
        [weak](const platform::TimerEvent&) {
            auto self = std::static_pointer_cast<DownloadController>(weak.lock());
            if (!self) return;
            self->retryPending_ = false;
            self->onRetry();
        },
        tag_);
}

bool DownloadController::checkIfFileExists(const std::string& fileName) const {
    if (!isSafeFileName(fileName)) return true;  // never fetched: counts as present
    std::error_code ec;
    return std::filesystem::is_regular_file(cachesDirectory() / fileName, ec);
}

bool DownloadController::isBundleComplete(const nlohmann::json* bundle) const {
    // A null bundle is incomplete here, while isBundleCompleteByName treats an unknown name as
    // complete, so a requirement that names no bundle blocks nothing.
    if (!bundle) return false;
    const auto& files = filesOf(*bundle);
    for (auto it = files.begin(); it != files.end(); ++it)
        if (!checkIfFileExists(it.key())) return false;
    return true;
}

bool DownloadController::isBundleCompleteByName(const std::string& name) const {
    const auto* bundle = bundleByName(name);
    return bundle ? isBundleComplete(bundle) : true;
}

// Adds up the listed sizes of absent files. With includeRequires the direct requirements count
// too, but not theirs: 100 missing here, 30 in a required bundle and 20 in one that bundle
// requires give 130.
std::int64_t DownloadController::getDownloadSize(const nlohmann::json* bundle, bool includeRequires) const {
    if (!bundle) return 0;
    std::int64_t size = 0;
    const auto& files = filesOf(*bundle);
    for (auto it = files.begin(); it != files.end(); ++it)
        if (!checkIfFileExists(it.key())) size += wholeNumber(*it, "size");
    if (includeRequires)
        for (const auto& name : requiresOf(*bundle))
            if (name.is_string() && !isBundleCompleteByName(name.get_ref<const std::string&>()))
                size += getDownloadSizeByName(name.get_ref<const std::string&>(), false);
    return size;
}

std::int64_t DownloadController::getDownloadSizeByName(const std::string& name, bool includeRequires) const {
    return getDownloadSize(bundleByName(name), includeRequires);
}

// Starts at most one file, going depth first through the required bundles before the bundle's own
// files. True means that a file was started or a bad entry was reported, false that nothing was
// found to fetch. The depth limit ends circular requirements: if A requires B and B requires A,
// the descent stops beyond depth 32 and the files at the deepest level are tried.
bool DownloadController::downloadNextFileInBundle(const nlohmann::json* bundle, int depth) {
    if (!bundle || depth > MAX_REQUIRE_DEPTH) return false;
    for (const auto& name : requiresOf(*bundle)) {
        if (!name.is_string() || isBundleCompleteByName(name.get_ref<const std::string&>())) continue;
        if (downloadNextFileInBundle(bundleByName(name.get_ref<const std::string&>()), depth + 1)) return true;
    }
    const auto& files = filesOf(*bundle);
    for (auto it = files.begin(); it != files.end(); ++it) {
        if (checkIfFileExists(it.key())) continue;
        const std::string path = Reader(*it, it.key()).text("path");
        const std::int64_t size = wholeNumber(*it, "size");
        // Without a size the received file could not be verified. Returning true keeps the caller
        // from moving on to the next bundle after the error.
        if (size <= 0) {
            badEntry(it.key(), *it);
            return true;
        }
        downloadFile(it.key(), path, size);
        return true;
    }
    return false;
}

void DownloadController::badEntry(const std::string& fileName, const nlohmann::json& entry) {
    cancelTransfer();
    helper::errorReport::logError("Bad download list entry",
                                  {{"file", fileName}, {"size", Reader(entry, fileName)["size"].json()},
                                   {"reason", "the size is missing, 0 or no whole number of bytes"}});
    fail(fileName, "bad list entry", true);
}

void DownloadController::fail(const std::string& fileName, const std::string& error, bool permanent) {
    helper::debugHelper::print("Download of " + fileName + " failed: " + error);
    auto m = model();
    m->currentFileProgress.set(0);
    m->maxFileProgress.set(0);
    // Set before afterError, so that this hook already sees the ERROR status. Its flag is true for
    // a bad list entry and false for a failed transfer.
    setStatus(DownloadModel::ERROR);
    afterError(permanent);
}

void DownloadController::cancelTransfer() {
    // Raising the run number makes callbacks of the old transfer return early, even if they arrive
    // after the cancel.
    ++transferRun_;
    if (transfer_ && platform::Runtime::exists()) platform::http().cancel(*transfer_);
    transfer_.reset();
}

void DownloadController::downloadFile(const std::string& fileName, const std::string& path, std::int64_t size) {
    cancelTransfer();
    // Must be read after cancelTransfer, which has just raised the number; a value taken earlier
    // would make this transfer's own callbacks look outdated.
    const std::uint64_t run = transferRun_;
    auto m = model();
    m->maxFileProgress.set(size);
    m->currentFileProgress.set(0);

    platform::DownloadRequest request;
    request.url = "http:" + path;
    request.directory = cachesDirectory();
    // The data arrives under a temporary name, "a.png.fetch" for "a.png", so checkIfFileExists
    // never takes a partial file for a finished one.
    request.fileName = fileName + FETCH_SUFFIX;
    std::weak_ptr<Controller> weak = weak_from_this();
    transfer_ = platform::http().download(
        std::move(request),
        [weak, run](const platform::DownloadProgress& progress) {
            auto self = std::static_pointer_cast<DownloadController>(weak.lock());
            if (!self || run != self->transferRun_) return;
            self->model()->currentFileProgress.set(static_cast<std::int64_t>(progress.bytesTransferred));
        },
        [weak, run, fileName, size](const platform::DownloadResult& result) {
            auto self = std::static_pointer_cast<DownloadController>(weak.lock());
            if (!self || run != self->transferRun_) return;
            self->transfer_.reset();
            std::error_code ec;
            bool ok = !result.isError && result.status >= 200 && result.status < 300;
            std::string error = result.isError ? result.errorMessage : "HTTP status " + std::to_string(result.status);
            if (ok) {
                const auto received = std::filesystem::file_size(result.path, ec);
                // A success status is not enough: 980 bytes received for a listed size of 1000
                // fail the transfer.
                if (ec || static_cast<std::int64_t>(received) != size) {
                    ok = false;
                    error = "received " + std::to_string(ec ? 0 : received) + " bytes of " + std::to_string(size);
                }
            }
            if (!result.path.empty()) {
                if (ok) std::filesystem::rename(result.path, cachesDirectory() / fileName, ec);
                if (!ok || ec) std::filesystem::remove(result.path, ec);
                if (ok && ec) {
                    ok = false;
                    error = "cannot store " + fileName;
                }
            }
            self->finishFile(run, fileName, size, ok, error);
        });
}

void DownloadController::finishFile(std::uint64_t run, const std::string& fileName, std::int64_t size, bool ok,
                                    const std::string& error) {
    if (run != transferRun_) return;
    if (!ok) return fail(fileName, error, false);
    auto m = model();
    // The total grows by the listed size, which the callback has already compared with the bytes
    // received.
    m->currentTotalProgress.set(m->currentTotalProgress.get() + size);
    afterFileStored(size);
    m->currentFileProgress.set(0);
    m->maxFileProgress.set(0);
    // Comes last, as it may start the next download, which sets the file progress anew.
    continueDownloading();
}

int DownloadController::getStatus() const { return model()->downloadStatus.get(); }

void DownloadController::setStatus(int status) { model()->downloadStatus.set(status); }

}  // namespace core::application
