#pragma once
// The state of the mandatory asset download that the lobby waits for before its "main" scene.
#include <string>

#include "core/Observable.h"
#include "core/application/Model.h"

namespace lobby::model {

class Download : public core::application::Model {
public:
    static constexpr const char* STATUS_IDLE = "idle";
    static constexpr const char* STATUS_DONE = "done";

    core::Observable<std::string> status{STATUS_IDLE};
};

}  // namespace lobby::model
