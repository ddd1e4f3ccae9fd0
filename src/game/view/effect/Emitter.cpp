/*
 * Loads particle parameter files, builds emitters from them and reports when an emission has
 * finished. create() takes the cached JSON from parameters(), replaces an image path outside the
 * assets, and applies the duration and scale of the options. The file counts durations in seconds
 * and the public methods in milliseconds, so values are converted at that border. run() starts the
 * emitter and sets one timer for the emission time plus the longest particle life; removal cancels
 * it.
 */
#include "game/view/effect/Emitter.h"

#include <map>
#include <set>

#include "core/ProgrammingError.h"
#include "core/helper/errorReport.h"
#include "core/helper/ioHelper.h"
#include "platform/runtime/BoundedJson.h"

namespace game::view::effect {

namespace {
constexpr std::size_t MAX_FILE_BYTES = 256 * 1024;
constexpr std::size_t MAX_DEPTH = 8;
const char* const DEFAULT_TEXTURE = "game/assets/img/effect/particle/default.png";
}  // namespace

// Failures are cached as null too, so a file that is missing or malformed at the first request is
// not read again while the program runs.
std::shared_ptr<const nlohmann::json> Emitter::parameters(const std::string& fileName) {
    static std::map<std::string, std::shared_ptr<const nlohmann::json>> cache;
    if (auto it = cache.find(fileName); it != cache.end()) return it->second;
    std::shared_ptr<const nlohmann::json> parsed;
    // Names come from code tables and layouts; a name that leaves the particle folder is refused.
    if (fileName.find("..") == std::string::npos && !fileName.empty() && fileName.front() != '/') {
        auto text = core::helper::ioHelper::readFile("game/assets/img/effect/particle/" + fileName + ".json");
        if (text) {
            // Files over 256 KiB or nested deeper than 8 levels are meant to fail here, and a root
            // that is not an object also leaves the result null.
            auto j = platform::json::parseBounded(*text, {.maxBytes = MAX_FILE_BYTES, .maxDepth = MAX_DEPTH});
            if (j && j->is_object()) parsed = std::make_shared<const nlohmann::json>(std::move(*j));
        }
    }
    cache[fileName] = parsed;
    return parsed;
}

std::shared_ptr<Emitter> Emitter::create(const EmitterOptions& options) {
    auto file = parameters(options.fileName);
    if (!file) throw core::ProgrammingError("Emitter: cannot read particle file " + options.fileName);
    std::vector<std::string> problems;
    auto params = platform::EmitterParams::fromJson(*file, &problems);
    // The particle image lies below the game's assets; another path takes the default image.
    const auto& t = params.textureFileName;
    // rfind with position 0 tests the prefix only, hence the extra test for "..":
    // "game/assets/../x.png" has the right prefix but counts as outside. An empty name is not
    // outside; it takes the default image without being listed as a problem.
    const bool outside = !t.empty() && (t.rfind("game/assets/", 0) != 0 || t.find("..") != std::string::npos);
    if (outside) problems.push_back("textureFileName");
    if (t.empty() || outside) params.textureFileName = DEFAULT_TEXTURE;
    // Lives as long as the program, so a file with bad values is logged once, not for each emitter
    // made from it.
    static std::set<std::string> reported;
    if (!problems.empty() && reported.insert(options.fileName).second) {
        nlohmann::json names = problems;
        core::helper::errorReport::logWarning("Emitter", {{"file", options.fileName}, {"badValues", names}});
    }
    // Milliseconds to seconds: 1500 becomes 1.5. Any negative value becomes -1, which means
    // endless.
    if (options.duration) params.duration = *options.duration < 0 ? -1 : *options.duration / 1000;
    const double s = options.scale;
    params.startParticleSize *= s;
    params.startParticleSizeVariance *= s;
    params.finishParticleSize *= s;
    params.finishParticleSizeVariance *= s;
    params.maxRadius *= s;
    params.maxRadiusVariance *= s;
    auto e = platform::makeDisplayObject<Emitter>();
    e->options_ = options;
    e->params = std::move(params);
    e->blendMode = e->params.blend;
    e->xScale = e->yScale = s;
    return e;
}

// A duration from the options is returned as given, so test for endless with < 0 rather than by
// comparing with -1.
double Emitter::getEmitterDuration() const {
    if (options_.duration) return *options_.duration;
    return params.duration < 0 ? -1 : params.duration * 1000;
}

double Emitter::lifespanMs() const { return (params.particleLifespan + params.particleLifespanVariance) * 1000; }

// The last particle can be born at the very end of the emission, so its whole life is added: 2000
// ms with a lifespan of 1 s and a variance of 0.5 s gives 3500 ms.
std::optional<double> Emitter::getCompleteDuration() const {
    const double d = getEmitterDuration();
    if (d < 0) return std::nullopt;
    return d + lifespanMs();
}

void Emitter::run(std::function<void()> onComplete) {
    start();
    const auto done = getCompleteDuration();
    // An endless emitter never completes, so onComplete is not called for it.
    if (!done) return;
    // A second run() replaces the pending timer, so only the latest onComplete fires.
    platform::runtime().timers().cancel(timer_);
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    timer_ = platform::runtime().timers().performWithDelay(*done, [weak, onComplete](const platform::TimerEvent&) {
        auto self = weak.lock();
        if (!self || self->isRemoved()) return;
        if (onComplete) onComplete();
    });
}

void Emitter::onRemove() {
    if (timer_ && platform::Runtime::exists()) platform::runtime().timers().cancel(timer_);
    timer_ = {};
    platform::Emitter::onRemove();
}

}  // namespace game::view::effect
