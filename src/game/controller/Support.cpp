/*
 * Passes requests for the FAQ and feedback screens to a support plug-in that the constructor makes
 * through the factory. Without an enterprise build or a factory there is no plug-in; without a
 * lobby account it gets no user id.
 */
#include "game/controller/Support.h"

#include "core/Application.h"
#include "core/ClassRegistry.h"
#include "core/helper.h"
#include "gameconfig.h"
#include "lobby/model/Account.h"

namespace game::controller {

ORV_REGISTER_CLASS("game.controller.Support", core::application::Controller,
                   [](core::application::ModelTablePtr models) { return std::make_shared<Support>(std::move(models)); });

Support::ServiceFactory& Support::serviceFactory() {
    // Created on first use; a platform has to set it before a Support is constructed, since only
    // the constructor reads it.
    static ServiceFactory factory;
    return factory;
}

Support::Support(core::application::ModelTablePtr models) : Controller(std::move(models)) {
    if (!gameconfig().isEnterpriseBuild || !serviceFactory()) return;
    plugin_ = serviceFactory()();
    if (!plugin_) return;
    auto lobby = core::lobbyApplication();
    auto account = lobby ? lobby->getModel<lobby::model::Account>("account") : nullptr;
    if (!account) return;
    const auto& id = account->getAccountId();
    // A string id is passed as it is, because dump() would add quotes; the number 42 becomes "42".
    plugin_->setUserId(id.is_string() ? id.get<std::string>() : id.is_null() ? std::string() : id.dump());
}

void Support::showFaq() {
    if (plugin_) plugin_->showFaq();
    else core::helper::debug::print("support plugin not loaded");
}

void Support::showFeedback() {
    if (plugin_) plugin_->showFeedback();
    else core::helper::debug::print("support plugin not loaded");
}

}  // namespace game::controller
