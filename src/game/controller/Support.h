#pragma once
// In front of the customer-support plug-in: its FAQ and feedback screens. The plug-in is loaded
// only in enterprise builds, told the player's account id as its user; elsewhere each screen only
// prints "support plugin not loaded".
#include <functional>
#include <memory>

#include "core/application/Controller.h"
#include "platform/system/SupportService.h"

namespace game::controller {

class Support : public core::application::Controller {
public:
    // Makes the platform's plug-in; empty where the platform has none (the desktop).
    using ServiceFactory = std::function<std::shared_ptr<platform::SupportService>()>;
    static ServiceFactory& serviceFactory();

    explicit Support(core::application::ModelTablePtr models);

    void showFaq();
    void showFeedback();
    const std::shared_ptr<platform::SupportService>& getPlugin() const { return plugin_; }

private:
    std::shared_ptr<platform::SupportService> plugin_;
};

}  // namespace game::controller
