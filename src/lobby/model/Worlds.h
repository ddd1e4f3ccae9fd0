#pragma once
// The four development worlds that the "dev" scene offers.
#include <string>
#include <vector>

#include "core/application/Model.h"

namespace lobby::model {

class Worlds : public core::application::Model {
public:
    struct World {
        std::string label;
        int number = 0;
    };

    Worlds();
    std::vector<std::string> getNames() const;
    // Counted from 1; 0 outside the list.
    int getWorldByIndex(int index) const;

private:
    std::vector<World> worlds_;
};

}  // namespace lobby::model
