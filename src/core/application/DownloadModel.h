#pragma once
// The state of an asset-bundle download: byte progress of the run and of the running file, and the
// status. The paused flag lives in "downloadStatus.txt" in the documents directory ("1" while
// PAUSED, "0" otherwise); the model reads it when it is made and writes it at every status notice.
#include <cstdint>
#include <string>

#include "core/Observable.h"
#include "core/application/Model.h"

namespace core::application {

class DownloadModel : public Model {
public:
    enum STATUS : int { IN_PROGRESS = 0, PAUSED = 1, DONE = 2, ERROR = 3 };
    static constexpr const char* STATUS_FILE = "downloadStatus.txt";

    // adoptStoredPause false: a stored pause does not pause this model, and the file is written
    // only once this model itself has been paused (so another model's stored pause stays).
    explicit DownloadModel(bool adoptStoredPause = true);
    ~DownloadModel() override;

    Observable<std::int64_t> currentTotalProgress{0};
    Observable<std::int64_t> maxTotalProgress{0};
    Observable<std::int64_t> currentFileProgress{0};
    Observable<std::int64_t> maxFileProgress{0};
    Observable<int> downloadStatus{IN_PROGRESS};

    // True when the status file said "1" when the model was made.
    bool storedPause() const { return storedPause_; }

    static bool readStoredPause();
    // "12.3M / 45.6M": both byte counts in millions, to the nearest tenth (whole ones without
    // decimals).
    static std::string progressText(std::int64_t done, std::int64_t total);

private:
    void writeStatusFile(int status);

    bool adoptStoredPause_;
    bool storedPause_ = false;
    bool pausedHere_ = false;
};

}  // namespace core::application
