/*
 * Puts the combat views together and carries out the screen calls of the combat engine on them.
 * onCreate preloads the effects, builds the layers and views and subscribes to both sides' health,
 * which sets the music intensity. onShow starts the opening, and openingDone adds the surrender
 * button and puts the turn controls in the state of the active side. From then on the turn hooks
 * pass their completion to the end-turn button or turn banner, or call it at once if that view is
 * absent, so the caller can go on. onDestroy cancels flights and subscriptions before it removes
 * the views.
 */
#include "game/view/scene/Combat.h"

#include <cmath>
#include <utility>

#include "core/Application.h"
#include "core/ClassRegistry.h"
#include "core/application/view/Manager.h"
#include "core/helper.h"
#include "core/helper/debugHelper.h"
#include "game/Application.h"
#include "game/controller/Audio.h"
#include "game/controller/Combat.h"
#include "game/model/Combat.h"
#include "game/model/Translate.h"
#include "game/view/component/combat/Background.h"
#include "game/view/component/combat/Battlefield.h"
#include "game/view/component/combat/BuildUp.h"
#include "game/view/component/combat/EndTurn.h"
#include "game/view/component/combat/Enemy.h"
#include "game/view/component/combat/Self.h"
#include "game/view/component/combat/TurnCountdown.h"
#include "game/view/component/combat/TurnInfo.h"
#include "game/view/component/combat/avatar/Abstract.h"
#include "game/view/component/combat/emote/Menu.h"
#include "game/view/component/combat/hand/Abstract.h"
#include "game/view/component/combat/stack/Abstract.h"
#include "game/view/effect/combat/Projectile.h"
#include "game/view/effect/combat/background/FireAnimation.h"
#include "game/view/element/button/Icon.h"
#include "game/view/element/combat/Support.h"
#include "game/view/element/screenInfo/InfoButton.h"
#include "game/view/overlay/general/Callback.h"
#include "platform/display/Display.h"
#include "platform/display/Shapes.h"
#include "platform/engine/Engine.h"
#include "platform/runtime/Runtime.h"

namespace game::view::scene {

namespace screen = controller::combat::screen;

namespace {

ORV_REGISTER_CLASS(Combat::REGISTRY_NAME, core::application::view::Scene, [] { return std::make_shared<Combat>(); });

// Effects that are preloaded for each combat whatever the snapshot lists. They carry no parameter,
// so effectKeys pairs them with an empty string.
constexpr const char* FIXED_EFFECTS[] = {"combat.card.Drop",
                                         "combat.card.Stun",
                                         "combat.endTurn.EnemyTurnToNoAction",
                                         "combat.endTurn.EnemyTurnToPlayerTurn",
                                         "combat.endTurn.NoActionToEnemyTurn",
                                         "combat.endTurn.PlayerTurnToEnemyTurn",
                                         "combat.endTurn.PlayerTurnToNoAction"};

// The effect keys the combat preloads: the fixed ones, the default death and the snapshot's lists.
std::vector<std::pair<std::string, std::string>> effectKeys() {
    std::vector<std::pair<std::string, std::string>> keys;
    for (const char* name : FIXED_EFFECTS) keys.emplace_back(name, "");
    keys.emplace_back("combat.card.Death", "default");
    static const std::pair<const char*, const char*> lists[] = {{"impact", "combat.card.Impact"},
                                                                {"spawn", "combat.card.Spawn"},
                                                                {"decoration", "combat.card.Decoration"},
                                                                {"projectile", "combat.Projectile"},
                                                                {"fieldEffect", "combat.battlefield.Field"}};
    const auto& used = model::Combat::instance().usedEffects;
    for (const auto& [list, className] : lists) {
        // A list that is missing or is not an array adds nothing, and entries that are not strings
        // are skipped. For example, {"impact": ["a", 3]} adds just ("combat.card.Impact", "a").
        if (!used.is_object() || !used.contains(list) || !used[list].is_array()) continue;
        for (const auto& id : used[list])
            if (id.is_string()) keys.emplace_back(className, id.get<std::string>());
    }
    return keys;
}

std::shared_ptr<game::Application> gameApp() { return std::dynamic_pointer_cast<game::Application>(core::gameApplication()); }

// Null when there is no current controller or it is of another type, so callers have to test the
// result.
controller::Combat* combatController() { return dynamic_cast<controller::Combat*>(controller::combat::Controls::current()); }

// Switched on in onShow and off in onDestroy. The engine test lets the scene run without an
// engine.
void keepScreenAwake(bool on) {
    if (platform::Engine::exists()) platform::Engine::current().device().setScreenAwake(on);
}

}  // namespace

// The weaker side decides: 300 of 1000 is 0.3, below 0.4, and gives 3 even if the other side is at
// full health. The comparisons are strict, so exactly 0.4 gives 2 and exactly 0.8 gives 1. A
// maximum of 0 or less counts as full health, which also avoids a division by zero.
int Combat::musicIntensity(double ownHp, double ownHpMax, double enemyHp, double enemyHpMax) {
    const double own = ownHpMax > 0 ? ownHp / ownHpMax : 1, enemy = enemyHpMax > 0 ? enemyHp / enemyHpMax : 1;
    if (own < MUSIC_INTENSITY_3_HP || enemy < MUSIC_INTENSITY_3_HP) return 3;
    if (own < MUSIC_INTENSITY_2_HP || enemy < MUSIC_INTENSITY_2_HP) return 2;
    return 1;
}

// From (0, 0) to (300, 400) at speed 2 the distance is 500, the time 250 ms and the rotation about
// 53.1 + 90 = 143.1 degrees. The added 90 makes a flight straight up the screen, with negative dy,
// come out as rotation 0. A speed of 0 or less is replaced by 1, so the time stays finite.
Combat::Flight Combat::projectileFlight(screen::Point source, screen::Point target, double speed) {
    const double dx = target.x - source.x, dy = target.y - source.y;
    const double distance = std::floor(std::sqrt(dx * dx + dy * dy));
    Flight f;
    f.rotation = std::atan2(dy, dx) * 180 / M_PI + 90;
    f.ms = std::ceil(distance * (1 / (speed > 0 ? speed : 1)));
    return f;
}

Combat::Combat() : AbstractWithBars("combat", nlohmann::json::object()) {
    if (auto g = gameApp())
        if (auto audio = g->getController<controller::Audio>("audio")) audio->preloadSoundPackage("combat");
    // At the top, between the opponent's spell bar and the surrender button (both in the 1024-wide
    // combat area), so that it covers neither on a narrow screen.
    const double width = platform::Display::exists() ? platform::Display::current().contentWidth() : 1024;
    // Measured from the middle of the display, so a width of 1024 gives x = 512 + 335 = 847.
    foregroundLayer.addViewElementFactoryData({INFO_BUTTON, {{"overlayClass", INFO_CLASS}, {"x", width / 2 + INFO_BUTTON_X}}});
    using core::helper::tutorialHelper::TutorialMember;
    // The lambdas read the fields when they are called, because the views do not exist yet in the
    // constructor. The character entry contains just the sides that are present and is an empty
    // member if there are none.
    extendTutorialData({{"character",
                         [this] {
                             std::vector<std::shared_ptr<component::combat::Character>> sides;
                             for (const auto& side : character)
                                 if (side) sides.push_back(side);
                             return sides.empty() ? TutorialMember() : TutorialMember(sides);
                         }},
                        {"endTurnButton", [this] { return TutorialMember(endTurn_); }},
                        {"battlefield", [this] { return TutorialMember(battlefieldView); }},
                        {"draggingLayer", [this] { return TutorialMember(draggingLayer); }}});
}

std::shared_ptr<element::screenInfo::InfoButton> Combat::getInfoButton() const {
    return std::dynamic_pointer_cast<element::screenInfo::InfoButton>(const_cast<Combat*>(this)->foregroundLayer.getViewElement(INFO_BUTTON));
}

void Combat::beforeShow(const platform::SceneEvent& event) {
    AbstractWithBars::beforeShow(event);
    // Hidden for every showing until openingDone makes it visible.
    if (auto info = getInfoButton()) info->isVisible = false;
}

// Needs a shared_ptr that already owns the scene, so it must not be called from the constructor.
std::weak_ptr<Combat> Combat::weakSelf() { return std::static_pointer_cast<Combat>(shared_from_this()); }

void Combat::onCreate(const platform::SceneEvent& event) {
    AbstractWithBars::onCreate(event);
    // Each scene gets its own tag, so that onDestroy cancels the flights of this scene alone.
    tag_ = core::helper::generateId();
    opened_ = false;
    auto app = gameApp();
    if (app)
        for (const auto& [className, param] : effectKeys()) {
            if (param.empty()) core::helper::debug::print("preloading effect: " + className);
            app->preloadEffect(className, param);
        }
    auto& combat = model::Combat::instance();
    auto root = view();
    const double w = platform::Display::current().contentWidth();
    const double cx = element::combat::contentCenterX(), cy = element::combat::contentCenterY();
    // The layers come first because the views below are inserted into them or receive them as
    // arguments. The emote menu, the build-up and the dragging layer follow as further children of
    // the root, in that order.
    for (std::shared_ptr<platform::Group>* layer : {&combatLayer.background, &combatLayer.heroes, &combatLayer.animation,
                                                     &combatLayer.interface, &combatLayer.intro}) {
        *layer = platform::makeDisplayObject<platform::Group>();
        root->insert(*layer);
    }
    emoteMenu = component::combat::emote::Menu::create(combat.emoteBlocked);
    emoteMenu->alpha = 0;
    root->insert(emoteMenu);

    // Without an own side there is neither an end-turn button nor a countdown, which is why the
    // turn hooks test endTurn_ for null.
    if (combat.self) {
        endTurn_ = component::combat::EndTurn::create(combat, combat.self);
        endTurn_->x = cx + 360;
        endTurn_->y = cy - 113;
        combatLayer.interface->insert(endTurn_);
        turnCountdown_ = component::combat::TurnCountdown::create(combat.round);
        // The countdown is a child of the button, so it moves with it and leaves the screen with
        // it in onDestroy.
        endTurn_->insert(turnCountdown_);
    }
    turnInfo_ = component::combat::TurnInfo::create();
    combatLayer.interface->insert(turnInfo_);
    fire_ = effect::combat::background::FireAnimation::create(combatLayer.animation);
    fire_->runSequence("idle");

    background_ = component::combat::Background::create();
    background_->x = (w - background_->contentWidth()) * 0.5 + 10;
    combatLayer.background->insert(background_);

    // Created before the two sides, since both take the battlefield as an argument.
    battlefieldView = component::combat::Battlefield::create(combat);
    combatLayer.background->insert(battlefieldView);

    if (combat.character(1)) {
        auto own = component::combat::Self::create(combatLayer.animation, battlefieldView, combat.character(1));
        own->setEmoteMenu(emoteMenu);
        character[0] = own;
    }
    // Group numbers start at 1 while the array starts at 0: group 2 is stored at index 1.
    // getCharacter makes the same shift.
    if (combat.character(2)) character[1] = component::combat::Enemy::create(combatLayer.animation, battlefieldView, combat.character(2));
    for (auto& side : character)
        if (side) {
            // The left edge of the 1024-wide combat area. Both sides get the same x, so they have
            // to place their own parts within that area.
            side->x = cx - 512;
            combatLayer.heroes->insert(side);
        }
    component::combat::BuildUp::Views views;
    views.introLayer = combatLayer.intro;
    views.endTurnButton = endTurn_;
    views.turnCountdown = turnCountdown_;
    views.turnInfo = turnInfo_;
    views.combatBackground = background_;
    views.battlefield = battlefieldView;
    views.characters = character;
    // Has to follow the views it is given. The end-turn button, countdown and characters among
    // them can be null.
    buildUp_ = component::combat::BuildUp::create(combat.character(1), combat.character(2), std::move(views));
    root->insert(buildUp_);
    draggingLayer = platform::makeDisplayObject<platform::Group>();
    root->insert(draggingLayer);
    component::combat::Character::connect(character[0], character[1], draggingLayer, root, combatLayer.interface);

    auto weak = weakSelf();
    for (int side = 1; side <= 2; ++side)
        if (auto c = combat.character(side))
            c->hp.subscribe(
                [weak](double, double) {
                    if (auto s = weak.lock()) s->evaluateMusic();
                },
                this);
}

void Combat::evaluateMusic() {
    auto& combat = model::Combat::instance();
    auto own = combat.character(1), enemy = combat.character(2);
    // Both sides are needed for a level; with one missing, the last level and the music stay as
    // they are.
    if (!own || !enemy) return;
    musicLevel_ = musicIntensity(own->hp.get(), own->hpMax.get(), enemy->hp.get(), enemy->hpMax.get());
    if (auto g = gameApp())
        if (auto audio = g->getController<controller::Audio>("audio")) audio->changeMusicIntensity(musicLevel_);
}

void Combat::onShow(const platform::SceneEvent& event) {
    AbstractWithBars::onShow(event);
    keepScreenAwake(true);
    runOpening();
}

// The opening; at its end the surrender button comes and the turn controls follow the active side.
void Combat::runOpening() {
    if (!buildUp_) return;
    auto weak = weakSelf();
    buildUp_->startIntro();
    buildUp_->run([weak] {
        // The opening may finish after the scene has gone. Testing the view as well keeps
        // openingDone from adding a button to a scene that has none.
        if (auto s = weak.lock(); s && s->view()) s->openingDone();
    });
}

void Combat::openingDone() {
    opened_ = true;
    auto* controller = combatController();
    // The button is left out only if a controller exists and reports an active tutorial. Then
    // surrender_ stays null, and canSurrender returns false.
    if (!(controller && controller->isTutorialActive())) {
        element::button::IconOptions o;
        o.icon = "close";
        auto weak = weakSelf();
        o.onPress = [weak] {
            if (auto s = weak.lock()) s->pressSurrender();
        };
        surrender_ = element::button::Icon::create(o);
        surrender_->x = element::combat::contentCenterX() + 400;
        surrender_->y = 55;
        combatLayer.interface->insert(surrender_);
    }
    if (auto info = getInfoButton()) info->isVisible = true;
    auto& combat = model::Combat::instance();
    // Comes after the button is created, because these hooks set its alpha: 1 on the player's
    // turn, 0 otherwise. With no own side the enemy branch is taken. There is nobody to notify,
    // hence the null completion.
    if (combat.self && combat.self->isActive.get()) playerTurnStarted(nullptr);
    else playerTurnEnded(nullptr);
}

void Combat::pressSurrender() {
    auto app = gameApp();
    if (!app || !app->view) return;
    core::application::layer::OverlayOptions o;
    // Held weakly so that an open question does not keep the button alive after the scene is gone.
    std::weak_ptr<component::combat::EndTurn> endTurn = endTurn_;
    o.params = {{"text", model::translate("combat", "surrenderQuestion", nullptr, "Do you really want to give up this battle?")},
                {"onYes", overlay::general::callbackParam([endTurn] {
                     if (auto e = endTurn.lock()) e->mute(true);
                     if (auto* c = combatController()) c->surrender();
                 })}};
    app->view->showOverlay("general.Question", o);
}

// True only while the button is on screen and visible, so surrender() does nothing before the
// opening has ended or during the enemy's turn.
bool Combat::canSurrender() const { return surrender_ && !surrender_->isRemoved() && surrender_->alpha > 0; }

void Combat::surrender() {
    if (canSurrender()) pressSurrender();
}

std::shared_ptr<screen::Side> Combat::getCharacter(int group) const {
    // Any group other than 1 or 2 gives null instead of reading outside the array.
    if (group < 1 || group > 2) return nullptr;
    return character[group - 1];
}

std::shared_ptr<screen::ImpactTarget> Combat::battlefield() const { return battlefieldView; }

screen::Point Combat::battlefieldCenter() const {
    return {element::combat::contentCenterX(), element::combat::contentCenterY()};
}

void Combat::animateTurnDamage(int characterNr, std::shared_ptr<screen::Avatar> target, screen::Done done) {
    auto group = std::dynamic_pointer_cast<platform::Group>(target);
    // The end-turn button needs a display group to work with. If the avatar is not one, or the
    // button is missing, the completion runs at once so that the caller is not left waiting.
    if (!endTurn_ || !group) {
        if (done) done();
        return;
    }
    endTurn_->animateTurnDamage(characterNr, group, std::move(done));
}

void Combat::animateProjectile(const std::optional<std::string>& projectile, screen::Point source, screen::Point target,
                               screen::Done done) {
    if (!projectile) {
        if (done) done();
        return;
    }
    auto preset = effect::combat::Projectile::create(*projectile);
    preset->x = source.x;
    preset->y = source.y;
    view()->insert(preset);
    const auto flight = projectileFlight(source, target, preset->speed);
    preset->rotation = flight.rotation;
    preset->run();
    platform::TransitionParams p;
    p.properties = {{"x", target.x}, {"y", target.y}};
    p.time = flight.ms;
    // Lets onDestroy cancel the flight along with all others of this scene.
    p.tag = tag_;
    std::weak_ptr<effect::combat::Projectile> weak = preset;
    // On arrival the effect is told to stop and removes itself when that is finished, but done is
    // called without waiting for it. The weak pointer covers an effect that was removed in the
    // meantime.
    p.onComplete = [weak, done] {
        if (auto p = weak.lock())
            p->stop([weak] {
                if (auto p = weak.lock()) p->removeSelf();
            });
        if (done) done();
    };
    platform::runtime().transitions().to(preset, std::move(p));
}

// Shows the banner before the turn; the end-turn button and the surrender button change only in
// playerTurnStarted.
void Combat::playerTurnStarting(screen::Done done) {
    if (background_) background_->showActive("self");
    if (!turnInfo_) {
        if (done) done();
        return;
    }
    turnInfo_->showSelf([done] {
        if (done) done();
    });
}

void Combat::playerTurnEnding(screen::Done done) {
    if (background_) background_->showActive("enemy");
    if (fire_) fire_->enemyTurn();
    if (!turnInfo_) {
        if (done) done();
        return;
    }
    turnInfo_->showEnemy([done] {
        if (done) done();
    });
}

void Combat::playerTurnStarted(screen::Done done) {
    if (fire_) fire_->playerTurn();
    if (surrender_) {
        surrender_->alpha = 1;
        // Follows the alpha change here and in playerTurnEnded; keep the two together.
        surrender_->invalidateContent();
    }
    if (endTurn_) endTurn_->setPlayerTurn(std::move(done));
    else if (done) done();
}

void Combat::playerTurnEnded(screen::Done done) {
    if (surrender_) {
        surrender_->alpha = 0;
        surrender_->invalidateContent();
    }
    // Also set in playerTurnEnding, but openingDone calls this method directly when the enemy
    // begins, so it cannot be left to that one.
    if (fire_) fire_->enemyTurn();
    if (endTurn_) endTurn_->setEnemyTurn(std::move(done));
    else if (done) done();
}

void Combat::startTurnTimer(double fractionDone, double secondsToDo) {
    // The timer is shown by the battlefield's rift. Without one the call does nothing, so the
    // engine need not check for it.
    if (battlefieldView && battlefieldView->rift) battlefieldView->rift->startAnimation(fractionDone, secondsToDo);
}

void Combat::stopTurnTimer() {
    if (battlefieldView && battlefieldView->rift) battlefieldView->rift->stopAnimation();
}

void Combat::onDestroy(const platform::SceneEvent& event) {
    AbstractWithBars::onDestroy(event);
    keepScreenAwake(false);
    // Comes before the views are removed, so that no flight completes while they are being taken
    // down. The runtime may already be gone when the scene is destroyed.
    if (platform::Runtime::exists()) platform::runtime().transitions().cancelTag(tag_);
    auto& combat = model::Combat::instance();
    for (int side = 1; side <= 2; ++side)
        if (auto c = combat.character(side)) c->hp.unsubscribe(this);
    for (auto& side : character)
        if (side) side->removeSelf();
    character = {};
    // The fields may be null, for example surrender_ if the opening never ended, so each is tested
    // before removal.
    for (const auto& object : std::initializer_list<platform::DisplayObjectPtr>{buildUp_, endTurn_, turnInfo_, emoteMenu, battlefieldView,
                                                                          fire_, surrender_, background_, draggingLayer})
        if (object) object->removeSelf();
    buildUp_ = nullptr;
    endTurn_ = nullptr;
    turnCountdown_ = nullptr;
    turnInfo_ = nullptr;
    emoteMenu = nullptr;
    battlefieldView = nullptr;
    fire_ = nullptr;
    surrender_ = nullptr;
    background_ = nullptr;
    draggingLayer = nullptr;
    // The layers go last, after the views that were inserted into them.
    for (std::shared_ptr<platform::Group>* layer : {&combatLayer.background, &combatLayer.heroes, &combatLayer.animation,
                                                     &combatLayer.interface, &combatLayer.intro})
        if (*layer) {
            (*layer)->removeSelf();
            *layer = nullptr;
        }
    if (auto app = gameApp())
        for (const auto& [className, param] : effectKeys()) app->unloadEffect(className, param);
}

}  // namespace game::view::scene
