#pragma once
// The game's background download: the lobby's download state plus the forced bundle being
// fetched and its own byte progress.
#include <cstdint>
#include <string>

#include "core/application/DownloadModel.h"

namespace game::model {

class Download : public core::application::DownloadModel {
public:
    Download() : DownloadModel(true) {}

    core::Observable<std::string> currentForcedBundle{""};
    core::Observable<std::int64_t> currentForcedProgress{0};
    core::Observable<std::int64_t> maxForcedProgress{0};
};

}  // namespace game::model
