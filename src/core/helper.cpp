/*
 * Draws random numbers and ids from one shared generator, exits the process and asks the class
 * registry about modules.
 */
#include "core/helper.h"

#include <cstdlib>

#include "core/ClassRegistry.h"

namespace core::helper {

std::mt19937& randomGenerator() {
    // 5489 is the default seed of mt19937: until seedRandom runs, each start gives the same
    // sequence.
    static std::mt19937 generator{5489u};
    return generator;
}

void seedRandom(std::uint32_t seed) { randomGenerator().seed(seed); }

int randomInt(int min, int max) {
    // The distribution requires min <= max.
    if (max < min) std::swap(min, max);
    return std::uniform_int_distribution<int>(min, max)(randomGenerator());
}

std::string generateId() {
    std::string id(14, 'a');
    std::uniform_int_distribution<int> letter(0, 25);
    for (auto& c : id) c = static_cast<char>('a' + letter(randomGenerator()));
    return id;
}

void exitApp() { std::exit(0); }

bool isModuleAvailable(const std::string& name) { return ClassRegistry::instance().isAvailable(name); }

}  // namespace core::helper
