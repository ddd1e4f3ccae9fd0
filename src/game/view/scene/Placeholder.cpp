#include "game/view/scene/Placeholder.h"

#include <utility>
#include <vector>

#include "core/Application.h"
#include "core/ClassRegistry.h"
#include "core/GlobalEvent.h"
#include "core/application/view/Manager.h"
#include "platform/display/Display.h"
#include "platform/display/Shapes.h"

namespace game::view::scene {

namespace {
// One row of the table. The pointers refer to string literals, which live as long as the program;
// a row with three values leaves the overlay null.
struct Stand {
    const char* path;
    const char* sceneName;
    const char* title;
    // The queued overlay the screen shows; its closing moves on to the shown `nextScene`.
    const char* queuedOverlay = nullptr;
};
// The screens of the campaign, the collection and the deck editing that are not built yet.
const std::vector<Stand>& stands() {
    // Built once, on the first call, and shared by later calls through the returned reference.
    static const std::vector<Stand> list = {
        {"game.view.scene.campaign.World", "campaign.world", "Campaign map"},
        {"game.view.scene.deckmanager.CardSelection", "deckmanager.cardSelection", "Card selection"},
        {"game.view.scene.deckmanager.NameInput", "deckmanager.nameInput", "Deck name"},
        {"game.view.scene.deckmanager.Overview", "deckmanager.overview", "Deck overview"},
        {"game.view.scene.scrollListVertical.HeroSelection", "scrollListVertical.heroSelection", "Legend choice"},
        {"game.view.scene.selection.Deckedit", "selection.deckedit", "Deck management"},
        {"game.view.scene.selection.Deck", "selection.deck", "Deck choice"},
        {"game.view.scene.combat.Loading", "combat.loading", "Combat"},
        {"game.view.scene.Combat", "combat", "Combat screen"},
        {"game.view.scene.combat.Result", "combat.result", "Combat result", "combat.Result"},
    };
    return list;
}

// Joins the simple values into one line: {"deckId": 7, "cards": [1, 2], "name": "A"} gives
// "deckId: 7, name: A". Arrays, objects and nulls are skipped, and params that are no object give
// an empty text.
std::string describe(const nlohmann::json& params) {
    std::string out;
    if (!params.is_object()) return out;
    for (const auto& [key, value] : params.items()) {
        if (!value.is_boolean() && !value.is_string() && !value.is_number()) continue;
        if (!out.empty()) out += ", ";
        out += key + ": " + (value.is_string() ? value.get<std::string>() : value.dump());
    }
    return out;
}
}  // namespace

Placeholder::Placeholder(std::string sceneName, std::string titleText, nlohmann::json options)
    : Abstract(std::move(sceneName), std::move(options)), title(std::move(titleText)) {}

// Paths that are already available are skipped, so this has to run after the real scenes are
// registered for them to be left alone. A path filled here counts as taken on the next call.
void Placeholder::registerWhereMissing() {
    auto& registry = core::ClassRegistry::instance();
    for (const auto& stand : stands()) {
        if (registry.isAvailable(stand.path)) continue;
        // The factory runs long after this loop, so it captures its own copies of the name, title
        // and options instead of a reference to the row.
        const std::string name = stand.sceneName, text = stand.title;
        const nlohmann::json options = stand.queuedOverlay ? nlohmann::json{{"queuedOverlay", stand.queuedOverlay}}
                                                           : nlohmann::json::object();
        core::registerClass<core::application::view::Scene>(stand.path, [name, text, options] {
            return std::make_shared<Placeholder>(name, text, options);
        });
    }
}

void Placeholder::onCreate(const platform::SceneEvent& event) {
    Abstract::onCreate(event);
    const auto& display = platform::Display::current();
    auto backdrop = platform::Rect::create(display.contentWidth(), display.contentHeight());
    backdrop->setFillColor(0.16f, 0.2f, 0.26f);
    view()->insert(backdrop);
    auto heading = core::widget::Text::create(title, {.fontSize = "header1", .fontColor = "beige"});
    heading->x = (display.contentWidth() - heading->contentWidth()) / 2;
    heading->y = display.contentHeight() / 2 - 80;
    view()->insert(heading);
    // Both lines start as a single space and exist from here on; beforeShow and saveFailed then
    // only change their text and position.
    subtitleText = core::widget::Text::create(" ", {.fontSize = "header3", .fontColor = "beige"});
    subtitleText->y = display.contentHeight() / 2;
    view()->insert(subtitleText);
    failureText = core::widget::Text::create(" ", {.fontSize = "header3", .fontColor = "red"});
    failureText->y = display.contentHeight() / 2 + 60;
    view()->insert(failureText);
}

void Placeholder::beforeShow(const platform::SceneEvent& event) {
    Abstract::beforeShow(event);
    // Anything but an object is replaced by an empty one, because the overlay listener reads a key
    // with value(), which throws on other JSON types.
    shownParams = event.params.is_object() ? event.params : nlohmann::json::object();
    if (!subtitleText) return;
    // A subclass's subtitle comes first; the listing of the params is used only when that is
    // empty.
    std::string text = subtitle();
    if (text.empty()) text = describe(shownParams);
    subtitleText->setText(text.empty() ? " " : text, true);
    // Centred after the text is set, since the width depends on the new text.
    subtitleText->x = (platform::Display::current().contentWidth() - subtitleText->contentWidth()) / 2;
}

void Placeholder::onShow(const platform::SceneEvent& event) {
    Abstract::onShow(event);
    const std::string overlay = sceneOptions.value("queuedOverlay", "");
    auto application = app();
    if (overlay.empty() || !application || !application->view) return;
    // Showing again without a hide in between would otherwise leave two listeners and redirect
    // twice.
    if (removeOverlayListener) removeOverlayListener();
    std::weak_ptr<Placeholder> weak = std::static_pointer_cast<Placeholder>(shared_from_this());
    // Registered before the overlay is requested, so that even an immediate closing is heard. The
    // weak pointer keeps the listener from holding the scene alive.
    removeOverlayListener = core::globalEvent().addListener(
        "OverlayClosed", [weak, overlay](const core::GlobalEvent::Sender&, const nlohmann::json& name) {
            auto self = weak.lock();
            auto application = self ? self->app() : nullptr;
            // The event reports other overlays too; only the closing of the one this scene asked
            // for moves on.
            if (!application || !application->view || name != overlay) return;
            // Read at closing time from the latest params. A missing, empty or non-text nextScene
            // leaves this scene in place.
            const auto next = self->shownParams.value("nextScene", nlohmann::json());
            if (next.is_string() && !next.get<std::string>().empty()) application->view->redirect(next.get<std::string>());
        });
    application->view->showQueuedOverlay(overlay);
}

void Placeholder::beforeHide(const platform::SceneEvent& event) {
    // The member is emptied before the removal runs, so the listener can't be removed a second
    // time through it.
    if (removeOverlayListener) std::exchange(removeOverlayListener, nullptr)();
    Abstract::beforeHide(event);
}

// The failure is kept even when the view has no text line yet. A string is shown as it is, while
// other data gives the fixed message.
void Placeholder::saveFailed(const nlohmann::json& errData) {
    lastSaveFailure = errData;
    if (!failureText) return;
    failureText->setText(errData.is_string() ? errData.get<std::string>() : "Saving failed", true);
    failureText->x = (platform::Display::current().contentWidth() - failureText->contentWidth()) / 2;
}

}  // namespace game::view::scene
