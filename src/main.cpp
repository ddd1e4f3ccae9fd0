#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "platform/display/Image.h"
#include "platform/display/Shapes.h"
#include "platform/display/Text.h"
#include "platform/engine/Engine.h"

namespace {

// The first scene until the lobby exists: the design area, a text and an image.
void showPlaceholder(platform::Engine& engine) {
    auto& display = engine.display();
    const double w = display.contentWidth(), h = display.contentHeight();
    auto background = platform::Rect::create(w, h);
    background->setFillColor(0.12f, 0.16f, 0.24f);
    display.stage()->insert(background);
    auto image = platform::Image::create("game/assets/img/logo.png", 320, 180);
    image->x = (w - 320) / 2;
    image->y = h / 2 - 200;
    display.stage()->insert(image);
    platform::TextOptions to;
    to.text = "orvantis";
    to.fontSize = 48;
    to.width = w;
    to.align = "center";
    auto title = platform::Text::create(to);
    title->y = h / 2 + 20;
    display.stage()->insert(title);
}

}  // namespace

int main(int argc, char** argv) {
    CommandLineResult cl = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!cl.error.empty()) {
        std::fprintf(stderr, "orvantis: %s", cl.error.c_str());
        return 2;
    }
    const ClientOptions& o = cl.options;
    if (o.help) {
        std::fputs(commandLineUsage().c_str(), stdout);
        return 0;
    }
    try {
        platform::EngineOptions eo;
        eo.headless = o.headless;
        // No window, no sound card needed: headless runs are silent unless told otherwise.
        if (o.headless && !std::getenv("SDL_AUDIODRIVER")) eo.audioDriver = "dummy";
        eo.resourceDir = o.resourceDir;
        eo.dataRoot = o.dataDir;
        if (o.locale) eo.device.locale = *o.locale;
        platform::Engine engine(eo);
        showPlaceholder(engine);
        engine.run(o.runMs ? *o.runMs : -1);
        if (o.screenshot) {
            std::string error;
            if (!engine.saveScreenshot(*o.screenshot, &error)) {
                std::fprintf(stderr, "orvantis: screenshot: %s\n", error.c_str());
                return 1;
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orvantis: %s\n", e.what());
        return 1;
    }
    return 0;
}
