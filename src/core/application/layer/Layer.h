#pragma once
// The view elements one layer (background or foreground) of a scene declares, and the live
// elements it holds now. A view element is a display object built by module path without
// arguments that also implements ViewElement.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/display/DisplayObject.h"

namespace core::application::layer {

class ViewElement {
public:
    virtual ~ViewElement() = default;
    // Brings the element into the state `params` describes; null when the record has none.
    virtual void init(const nlohmann::json& params) = 0;
    // True when the element already shows what `params` describes.
    virtual bool isEqual(const nlohmann::json& params) const = 0;
};

struct ViewElementFactoryData {
    std::string className;  // module path of the element
    nlohmann::json params;  // null when absent
};

class Layer {
public:
    void addViewElementFactoryData(ViewElementFactoryData data);
    void addViewElementFactoryData(const std::vector<ViewElementFactoryData>& data);
    const std::vector<ViewElementFactoryData>& getFactoryDataForAllViewElements() const { return records_; }
    bool hasViewElementFactoryData() const { return !records_.empty(); }

    // The live element held for that module path; an element destroyed meanwhile is dropped and
    // reported, and none is returned.
    platform::DisplayObjectPtr getViewElement(const std::string& viewElementClassName);
    // Holds the element for that path; null releases it.
    void setViewElement(const std::string& viewElementClassName, platform::DisplayObjectPtr viewElement);
    void clear();

private:
    std::vector<ViewElementFactoryData> records_;
    std::map<std::string, platform::DisplayObjectPtr> viewElements_;
};

// The element's ViewElement side; an object that has none is a programming error.
ViewElement& asViewElement(const platform::DisplayObjectPtr& object, const std::string& className);

}  // namespace core::application::layer
