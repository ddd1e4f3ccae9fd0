#pragma once
// What layouts and code agree on: easing curve names (those of the platform's transitions), blend
// mode names ("normal", "add", "multiply", "screen"), filter names and their parameter names (the
// renderer's filter table), the properties a transition may move or set, and the methods a "class"
// effect may call, per display-object type. A name outside these tables never reaches code: the
// layout is reported (once per file and path) and the value is left out.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/animator/Binding.h"
#include "platform/display/DisplayObject.h"

namespace core::animator {

// Reports faults of one layout file with the path of the offending value, each once per run.
class DocumentReport {
public:
    explicit DocumentReport(std::string file = {}) : file_(std::move(file)) {}
    const std::string& file() const { return file_; }
    // Sends the warning `message` with {file, path} unless this file already reported it at that path.
    void warn(const std::string& path, const std::string& message) const;
    // In development builds, reports once per run that the asset file `assetPath` (an image or a
    // sprite sheet, shown as a placeholder) does not exist, at the layout's `path`; nothing when
    // it exists. Live builds check nothing.
    void missingFile(const std::string& path, const std::string& assetPath) const;
    // Forgets what was reported (tests).
    static void reset();

private:
    std::string file_;
};

namespace catalogue {

bool isEasing(const std::string& name);
std::optional<platform::BlendMode> blendMode(const std::string& name);
bool isFilter(const std::string& name);
// Whether the filter takes a parameter of that name.
bool filterHasParam(const std::string& filter, const std::string& param);

// Properties a transition's `to`/`from` may name on a display object: x, y, xScale, yScale, alpha,
// rotation, width, height, anchorX, anchorY, maskX, maskY, maskScaleX, maskScaleY, path.x1..path.y4,
// and the placement keys ax, ay, rx, ry, bx, by.
bool isDisplayProperty(const std::string& name);
// The transition parameters that `to` may replace: time, delay, iterations, transition, delta.
bool isTransitionParameter(const std::string& name);
// A transition target path (members of the display object): [] the object, ["fill", "effect"]
// its filter, ["path"] its corner offsets. The property prefix, or none for another path.
std::optional<std::string> targetPrefix(const nlohmann::json& target);

}  // namespace catalogue

// The methods a "class" effect may call, registered per display-object type. A later registration
// of a name for a type is found before an earlier one, so a derived class can refine a base's.
class MethodTable {
public:
    using Call = std::function<void(platform::DisplayObject& object, const ClassArguments& arguments)>;

    static MethodTable& instance();

    template <class T>
    void add(const std::string& method, std::function<void(T&, const ClassArguments&)> fn) {
        entries_.push_back({method,
                            [](platform::DisplayObject* o) { return dynamic_cast<T*>(o) != nullptr; },
                            [fn = std::move(fn)](platform::DisplayObject& o, const ClassArguments& a) {
                                fn(dynamic_cast<T&>(o), a);
                            }});
    }
    // The call of `method` for the object's type; none when its type has no such method.
    const Call* find(platform::DisplayObject& object, const std::string& method) const;

private:
    struct Entry {
        std::string method;
        std::function<bool(platform::DisplayObject*)> isA;
        Call call;
    };
    std::vector<Entry> entries_;
};

// Static registrar of one method.
template <class T>
struct MethodRegistrar {
    MethodRegistrar(const std::string& method, std::function<void(T&, const ClassArguments&)> fn) {
        MethodTable::instance().add<T>(method, std::move(fn));
    }
};

}  // namespace core::animator
