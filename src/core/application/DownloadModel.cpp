/*
 * Keeps the paused state of a download in step with a small text file and formats byte counts for
 * display. The constructor reads the file before it subscribes, because the first notice arrives
 * at once and may overwrite what was stored.
 */
#include "core/application/DownloadModel.h"

#include <cmath>
#include <cstdlib>

#include "platform/engine/Engine.h"
#include "platform/runtime/Runtime.h"
#include "platform/system/Files.h"

namespace core::application {

std::string DownloadModel::progressText(std::int64_t done, std::int64_t total) {
    auto millions = [](std::int64_t bytes) {
        // Counting in tenths of a million rounds once and carries by itself: 12345678 bytes give
        // 123 and "12.3M", 1999999 give 20 and "2M".
        const long long tenths = std::llround(static_cast<double>(bytes) / 100000.0);
        std::string text = std::to_string(tenths / 10);
        if (tenths % 10 != 0) text += "." + std::to_string(std::llabs(tenths % 10));
        return text + "M";
    };
    return millions(done) + " / " + millions(total);
}

bool DownloadModel::readStoredPause() {
    if (!platform::Engine::exists()) return false;
    const auto text = platform::Engine::current().files().readText(STATUS_FILE, platform::Directory::Documents);
    return text && *text == "1";
}

DownloadModel::DownloadModel(bool adoptStoredPause) : adoptStoredPause_(adoptStoredPause) {
    storedPause_ = readStoredPause();
    if (storedPause_ && adoptStoredPause_) downloadStatus.set(PAUSED);
    // The first call comes at once with the current status; later ones with each notice.
    downloadStatus.subscribe([this](const int& status, const int&) { writeStatusFile(status); }, this);
}

DownloadModel::~DownloadModel() {
    // Drops the notices still pending for this model; without a runtime none can run.
    if (platform::Runtime::exists()) downloadStatus.unsubscribe(this);
}

void DownloadModel::writeStatusFile(int status) {
    // From its first PAUSED notice on, a model that ignores the stored pause also writes "0" at
    // later statuses, which clears its own pause.
    if (status == PAUSED) pausedHere_ = true;
    if (!adoptStoredPause_ && !pausedHere_) return;
    if (!platform::Engine::exists()) return;
    platform::Engine::current().files().writeText(STATUS_FILE, status == PAUSED ? "1" : "0", platform::Directory::Documents);
}

}  // namespace core::application
