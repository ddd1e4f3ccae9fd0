#include "lobby/controller/Download.h"

#include "lobby/model/Download.h"

namespace lobby::controller {

void Download::init(Callback callback) {
    getModel<model::Download>("download")->status.set(model::Download::STATUS_DONE);
    if (callback) callback();
}

}  // namespace lobby::controller
