/*
 * Reports two memory figures on request and passes a low-memory notice on to the runtime's event
 * listeners.
 */
#include "platform/system/Memory.h"

#include <fstream>

#include <unistd.h>

#include "platform/display/Display.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Runtime.h"

namespace platform {

std::size_t Memory::textureMemory() const {
    const Renderer* r = renderer_;
    // Looked up anew on each call and not stored, so a display created later is still found.
    if (!r && Display::exists()) r = Display::current().renderer();
    return r ? r->textureMemory() : 0;
}

std::size_t Memory::processMemory() {
    std::ifstream in("/proc/self/statm");
    std::size_t size = 0, resident = 0;
    // The first two numbers are counts of pages, not bytes: 2500 resident pages of 4096 bytes give
    // 10240000.
    if (!(in >> size >> resident)) return 0;
    const long page = ::sysconf(_SC_PAGESIZE);
    return resident * static_cast<std::size_t>(page > 0 ? page : 4096);
}

void Memory::memoryWarning(Runtime& runtime) { runtime.events().dispatchEvent(Event{event::MEMORY_WARNING, nlohmann::json::object()}); }

}  // namespace platform
