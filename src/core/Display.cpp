/*
 * Holds the report callbacks and the construction count that make() consults before it reports an
 * object.
 */
#include "core/Display.h"

#include "platform/display/DisplayObject.h"

namespace core {

std::function<void(const std::string&, const Display::Object&)> Display::allocateCallback;
std::function<void(const Display::Object&)> Display::deallocateCallback;

namespace {
// A count rather than a flag: when constructions nest, reporting resumes only after the outermost
// one ends.
int constructionDepth = 0;
}

void Display::remove(const Object& object) {
    if (!object) return;
    object->removeSelf();
    if (deallocateCallback) deallocateCallback(object);
}

bool Display::isADisplayObject() { return constructionDepth == 0; }

Display::ClassConstruction::ClassConstruction() { ++constructionDepth; }
Display::ClassConstruction::~ClassConstruction() { --constructionDepth; }

}  // namespace core
