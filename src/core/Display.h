#pragma once
// The display factory of the client: every display object is made through it, so that the
// developer leak detector can watch what is made and removed. It forwards to the platform's
// display classes; with no callback set it behaves exactly like them.
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace platform {
class DisplayObject;
}

namespace core {

class Display {
public:
    using Object = std::shared_ptr<platform::DisplayObject>;
    // (operation name, object made), after each operation that made an object.
    static std::function<void(const std::string& operation, const Object& object)> allocateCallback;
    // (object), after each removal.
    static std::function<void(const Object& object)> deallocateCallback;

    // Makes T through T::create(args...) and reports it as made by `operation` ("newGroup", ...).
    template <class T, class... Args>
    static std::shared_ptr<T> make(const std::string& operation, Args&&... args) {
        auto object = T::create(std::forward<Args>(args)...);
        if (object && isADisplayObject() && allocateCallback) allocateCallback(operation, object);
        return object;
    }

    // The platform's removal (removeSelf) of the object, then the report; null does nothing.
    static void remove(const Object& object);

    // False while a development class system builds a class instance (see ClassConstruction):
    // objects made then are parts of that instance and are not reported on their own.
    static bool isADisplayObject();

    // Marks the building of a class instance for as long as it lives.
    class ClassConstruction {
    public:
        ClassConstruction();
        ~ClassConstruction();
        ClassConstruction(const ClassConstruction&) = delete;
        ClassConstruction& operator=(const ClassConstruction&) = delete;
    };
};

}  // namespace core
