/*
 * Keeps the declared element records of a layer in order, and apart from them the live display
 * objects under the same class names. A live object is checked when it is asked for, so a
 * destroyed one is noticed only at that moment.
 */
#include "core/application/layer/Layer.h"

#include "core/ProgrammingError.h"
#include "core/helper/displayObjectHelper.h"
#include "core/helper/errorReport.h"

namespace core::application::layer {

void Layer::addViewElementFactoryData(ViewElementFactoryData data) {
    // Live elements are keyed by class name alone, so two records of one class would compete for a
    // single slot.
    for (const auto& r : records_)
        if (r.className == data.className)
            throw ProgrammingError("View element " + data.className + " declared twice in one layer");
    records_.push_back(std::move(data));
}

void Layer::addViewElementFactoryData(const std::vector<ViewElementFactoryData>& data) {
    for (const auto& d : data) addViewElementFactoryData(d);
}

platform::DisplayObjectPtr Layer::getViewElement(const std::string& viewElementClassName) {
    auto it = viewElements_.find(viewElementClassName);
    if (it == viewElements_.end()) return nullptr;
    if (helper::displayObjectHelper::isValidDisplayObject(it->second)) return it->second;
    // The pointer is copied before the erase, which ends the iterator's entry; the report still
    // needs the object's type name.
    auto element = it->second;
    viewElements_.erase(it);
    helper::errorReport::logError("View element " + viewElementClassName + " destroyed but not removed from Layer",
                                  element ? nlohmann::json(std::string(element->typeName())) : nlohmann::json());
    return nullptr;
}

void Layer::setViewElement(const std::string& viewElementClassName, platform::DisplayObjectPtr viewElement) {
    if (viewElement) viewElements_[viewElementClassName] = std::move(viewElement);
    else viewElements_.erase(viewElementClassName);
}

void Layer::clear() {
    records_.clear();
    viewElements_.clear();
}

ViewElement& asViewElement(const platform::DisplayObjectPtr& object, const std::string& className) {
    // A null object fails the cast too and throws.
    auto* element = dynamic_cast<ViewElement*>(object.get());
    if (!element) throw ProgrammingError("View element " + className + " has no init and isEqual");
    return *element;
}

}  // namespace core::application::layer
