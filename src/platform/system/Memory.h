#pragma once
// Memory figures: texture memory held by the renderer, and the process's resident memory (which
// stands in for the script memory of the engines this layer replaces).
#include <cstddef>

namespace platform {

class Renderer;
class Runtime;

struct MemoryFigures {
    std::size_t textureBytes = 0;
    std::size_t processBytes = 0;
};

class Memory {
public:
    explicit Memory(const Renderer* renderer = nullptr) : renderer_(renderer) {}
    void setRenderer(const Renderer* renderer) { renderer_ = renderer; }

    // Texture memory in use: of the given renderer, else of the current display's; 0 without one.
    std::size_t textureMemory() const;
    // Resident memory of this process (from /proc/self/statm); 0 when it cannot be read.
    static std::size_t processMemory();
    MemoryFigures figures() const { return {textureMemory(), processMemory()}; }

    // Dispatches the runtime's "memoryWarning" event.
    static void memoryWarning(Runtime& runtime);
    // There is no collector to run: returns the figures as they stand.
    MemoryFigures collectGarbage() const { return figures(); }

private:
    const Renderer* renderer_;
};

}  // namespace platform
