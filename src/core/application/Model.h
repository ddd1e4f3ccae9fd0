#pragma once
// Base of the models of both applications, and the model table that an application fills and its
// controllers share. Models are built by module path ("game.model.Character") without arguments.
#include <map>
#include <memory>
#include <string>

namespace core::application {

class Model {
public:
    virtual ~Model() = default;
};

using ModelPtr = std::shared_ptr<Model>;
// Name from the application's model list to the model.
using ModelTable = std::map<std::string, ModelPtr>;
using ModelTablePtr = std::shared_ptr<ModelTable>;

}  // namespace core::application
