#pragma once
// The customer-support service: FAQ and feedback screens, told who the user is.
#include <string>

namespace platform {

class SupportService {
public:
    virtual ~SupportService() = default;
    virtual void setUserId(const std::string& userId) = 0;
    virtual void showFaq() = 0;
    virtual void showFeedback() = 0;
};

}  // namespace platform
