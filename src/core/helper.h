#pragma once
// The helper namespace (the global `helper`): small, stateless operations grouped by accessor.
//   helper.math          core::helper::math          (core/helper/mathHelper.h)
//   helper.string        core::helper::string        (core/helper/stringHelper.h)
//   helper.container     core::helper::container     (core/helper/containerHelper.h)
//   helper.memory        core::helper::memory        (core/helper/memoryHelper.h)
//   helper.debug         core::helper::debug         (core/helper/debugHelper.h)
//   helper.device        core::helper::device        (core/helper/deviceHelper.h)
//   helper.io            core::helper::io            (core/helper/ioHelper.h)
//   helper.displayObject core::helper::displayObject (core/helper/displayObjectHelper.h)
//   helper.transform     core::helper::transform     (core/helper/transformHelper.h)
//   helper.tutorial      core::helper::tutorial      (core/helper/tutorialHelper.h)
//   helper.animator      core::helper::animator()    (core/helper/Animator.h)
// helper.color and helper.text are the colour and text-style tables of the text widgets.
#include <random>
#include <string>

#include "core/helper/Animator.h"
#include "core/helper/colorHelper.h"
#include "core/helper/containerHelper.h"
#include "core/helper/debugHelper.h"
#include "core/helper/deviceHelper.h"
#include "core/helper/displayObjectHelper.h"
#include "core/helper/ioHelper.h"
#include "core/helper/mathHelper.h"
#include "core/helper/memoryHelper.h"
#include "core/helper/stringHelper.h"
#include "core/helper/textHelper.h"
#include "core/helper/transformHelper.h"
#include "core/helper/tutorialHelper.h"

namespace core::helper {

namespace math = mathHelper;
namespace string = stringHelper;
namespace container = containerHelper;
namespace memory = memoryHelper;
namespace debug = debugHelper;
namespace device = deviceHelper;
namespace io = ioHelper;
namespace displayObject = displayObjectHelper;
namespace transform = transformHelper;
namespace tutorial = tutorialHelper;
namespace color = colorHelper;
namespace text = textHelper;

// The program's random generator; the start-up seeds it from the clock.
std::mt19937& randomGenerator();
void seedRandom(std::uint32_t seed);
// A whole number from min to max, both included, drawn from the program's generator.
int randomInt(int min, int max);

// 14 letters, each from "a" to "z" with equal chance.
std::string generateId();
// Does nothing; the default of every absent callback.
inline void emptyFunction() {}
// Ends the program at once.
[[noreturn]] void exitApp();
// True when a class is registered under that module path in the class registry.
bool isModuleAvailable(const std::string& name);

}  // namespace core::helper
