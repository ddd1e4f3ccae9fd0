/*
 * Builds a popup with one slider row per volume and ties each slider straight to the audio
 * controller. The controller is looked up anew each time it is needed, and without one the rows
 * start at 0 and moving them changes nothing. The starting values are read once, while the content
 * is built; after that a slider only writes. Sending to the server waits for the hide.
 */
#include "game/view/overlay/settings/Sound.h"

#include "core/Application.h"
#include "core/ClassRegistry.h"
#include "game/controller/Audio.h"
#include "game/model/Translate.h"

namespace game::view::overlay::settings {

ORV_REGISTER_CLASS("game.view.overlay.settings.Sound", core::application::layer::Overlay,
                   [] { return platform::makeDisplayObject<Sound>(); });

namespace {
std::shared_ptr<controller::Audio> audio() {
    auto game = core::gameApplication();
    return game ? game->getController<controller::Audio>("audio") : nullptr;
}
}  // namespace

Sound::Sound() {
    options.width = WIDTH;
    options.height = HEIGHT;
    options.closeButton = true;
    options.closeOnTapEmpty = false;
}

std::optional<std::string> Sound::getTitle(const nlohmann::json&) { return model::translate("setting_sound", "title"); }

std::shared_ptr<platform::Group> Sound::createContent() {
    auto group = PapyrusPopup::createContent();
    rows.clear();
    auto a = audio();
    struct Entry {
        const char* key;
        double value;
        void (controller::Audio::*set)(double);
        bool separator;
    };
    const Entry entries[] = {{"sound", a ? a->getSoundVolume() : 0, &controller::Audio::setSoundVolume, true},
                             {"music", a ? a->getMusicVolume() : 0, &controller::Audio::setMusicVolume, false},
                             {"voice", a ? a->getVoiceoverVolume() : 0, &controller::Audio::setVoiceoverVolume, true}};
    double y = ROWS_Y;
    for (const auto& e : entries) {
        auto set = e.set;
        // The callback captures just the setter's member pointer, so it keeps neither this popup
        // nor a controller alive.
        auto row = component::settings::sound::Row::create(model::translate("setting_sound", e.key), e.value, [set](double fraction) {
            if (auto a = audio()) ((*a).*set)(fraction);
        }, e.separator);
        row->x = ROWS_X;
        row->y = y;
        // The next row starts below this slider's own height: with a slider 40 high, the rows
        // begin at 50, 110 and 170.
        y += row->getSlider()->contentHeight() + ROW_GAP;
        group->insert(row);
        rows.push_back(row);
    }
    return group;
}

void Sound::hide(const OverlayEvent& event) {
    // Other phases of the hide send nothing, but the base class handles each of them.
    if (event.phase == "will")
        if (auto a = audio()) a->sendVolumesToServer();
    PapyrusPopup::hide(event);
}

}  // namespace game::view::overlay::settings
