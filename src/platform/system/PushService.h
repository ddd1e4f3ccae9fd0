#pragma once
// Push notifications. Registration is answered later by the runtime's "notification" event of
// type "remoteRegistration" with the device `token`; received notifications arrive as the same
// event with type "remote" or "local".
#include <optional>
#include <string>
#include <vector>

namespace platform {

class PushService {
public:
    virtual ~PushService() = default;
    // Asks the device for push registration with the notification types ("badge", "sound",
    // "alert").
    virtual void registerForPush(const std::vector<std::string>& types) = 0;
    // The device token once registration succeeded.
    virtual std::optional<std::string> token() const = 0;
    virtual void setBadge(int number) = 0;
    virtual int badge() const = 0;
};

}  // namespace platform
