#pragma once
// The lobby's download model: byte progress of the mandatory bundles and the download status.
#include "core/application/DownloadModel.h"

namespace lobby::model {

class Download : public core::application::DownloadModel {
public:
    // The game's stored pause is the game's: this model neither adopts nor overwrites it.
    Download() : DownloadModel(false) {}

    // The download failed and is not tried again without the player (the scene's retry button).
    core::Observable<bool> failed{false};
};

}  // namespace lobby::model
