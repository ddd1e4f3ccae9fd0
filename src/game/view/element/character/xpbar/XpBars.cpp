// The player's experience bars.
#include <any>
#include "core/AssetLoader.h"
#include <cmath>

#include "core/ClassRegistry.h"
#include "core/ProgrammingError.h"
#include "core/animator/Animator.h"
#include "game/view/element/character/xpbar/Big.h"
#include "game/view/element/character/xpbar/Middle.h"

namespace game::view::element::character::xpbar {

// Takes any sizes and pictures; a bar or fill left unset falls back to the big ones in build.
std::shared_ptr<Abstract> Abstract::create(const std::shared_ptr<model::Character>& model, XpBarOptions options) {
    auto b = platform::makeDisplayObject<Abstract>();
    b->build(model, std::move(options));
    return b;
}

// Kept apart from create so that Big and Middle can first make an object of their own type and
// then share this construction. A null model throws before anything is inserted.
void Abstract::build(const std::shared_ptr<model::Character>& model, XpBarOptions options) {
    if (!model) throw core::ProgrammingError("character.xpbar: a model with experience is required");
    const XpBarImage barImage =
        options.bar.value_or(XpBarImage{"game/assets/img/ui/character/xpbar/big/background.png", 446, 40});
    const XpBarImage fillImage =
        options.fill.value_or(XpBarImage{"game/assets/img/ui/character/xpbar/big/fill.png", 430, 25});
    bar = core::AssetLoader::instance().newImageRect(barImage.image, barImage.width, barImage.height);
    insert(bar);
    fillContainer = platform::Container::create(fillImage.width, fillImage.height);
    // Centres the fill area on the background: for the big bar (446 - 430) / 2 = 8 across and (40
    // - 25) / 2 = 7.5 down.
    fillContainer->x = (barImage.width - fillImage.width) / 2;
    fillContainer->y = (barImage.height - fillImage.height) / 2;
    fill = core::AssetLoader::instance().newImageRect(fillImage.image, fillImage.width, fillImage.height);
    fillContainer->insert(fill);
    // Rounded down to whole points: 33 percent of 430 is 141.9, so 141 are shown. The fill picture
    // keeps its full width and the narrowed container cuts off the rest, so the picture is not
    // squeezed.
    const double shown = std::floor(fillImage.width * model->getXpPercent() / 100.0);
    fillContainer->setWidth(shown);
    // The container's children count from its centre: the fill starts at its left edge.
    fill->x = -shown / 2;
    // The same shift from centre to top edge, by half the full height, as only the width is
    // narrowed.
    fill->y = -fillImage.height / 2;
    insert(fillContainer);
    // Without the text no label is made and the member stays null, so users of label must check
    // it.
    if (options.showText.value_or(false)) {
        core::widget::TextOptions o;
        o.width = barImage.width;
        o.height = barImage.height;
        o.fontSize = "info";
        o.fontColor = "beige";
        o.borderColor = "black";
        o.horizontalAlign = "center";
        o.verticalAlign = "center";
        // The two values are joined into one finished string, such as "50 / 200", before the
        // widget gets them.
        label = core::widget::Number::create(core::widget::Text::numberText(model->xp.get()) + " / " +
                                                 core::widget::Text::numberText(model->xpMax.get()),
                                             o);
        insert(label);
    }
}

std::shared_ptr<Big> Big::create(const std::shared_ptr<model::Character>& model, bool showText) {
    auto b = platform::makeDisplayObject<Big>();
    // Both pictures are left unset on purpose of the defaults in build, which are the big bar's
    // 446 x 40 and 430 x 25.
    b->build(model, XpBarOptions{.showText = showText, .bar = std::nullopt, .fill = std::nullopt});
    return b;
}

std::shared_ptr<Middle> Middle::create(const std::shared_ptr<model::Character>& model, bool showText) {
    auto b = platform::makeDisplayObject<Middle>();
    // Background and fill have equal sizes, so the centring in build gives an offset of 0 and the
    // fill can cover the whole bar.
    b->build(model, XpBarOptions{.showText = showText,
                                 .bar = XpBarImage{"game/assets/img/ui/character/xpbar/middle/background.png", 278, 40},
                                 .fill = XpBarImage{"game/assets/img/ui/character/xpbar/middle/fill.png", 278, 40}});
    return b;
}

namespace {
// An absent or differently typed first argument gives null, which build turns into its
// ProgrammingError.
std::shared_ptr<model::Character> characterArgument(const core::animator::ClassArguments& args) {
    if (args.empty()) return nullptr;
    if (const auto* c = std::any_cast<std::shared_ptr<model::Character>>(&args[0])) return *c;
    return nullptr;
}
// The options record must be given: {showText}.
bool showTextArgument(const core::animator::ClassArguments& args) {
    // Unlike the model, the options are checked right here: a missing or non-object record throws,
    // while a record without showText means no label.
    if (args.size() < 2) throw core::ProgrammingError("character.xpbar: the options record is required");
    if (const auto* j = std::any_cast<nlohmann::json>(&args[1]); j && j->is_object())
        return j->value("showText", false);
    throw core::ProgrammingError("character.xpbar: the options record is required");
}
}  // namespace

ORV_REGISTER_CLASS("game.view.element.character.xpbar.Big", platform::DisplayObject,
                   [](const std::vector<std::any>& args) -> std::shared_ptr<platform::DisplayObject> {
                       // Both arguments are evaluated before create runs, so with bad options and
                       // no model the error reported is the one about the options.
                       return Big::create(characterArgument(args), showTextArgument(args));
                   });
ORV_REGISTER_CLASS("game.view.element.character.xpbar.Middle", platform::DisplayObject,
                   [](const std::vector<std::any>& args) -> std::shared_ptr<platform::DisplayObject> {
                       return Middle::create(characterArgument(args), showTextArgument(args));
                   });

}  // namespace game::view::element::character::xpbar
