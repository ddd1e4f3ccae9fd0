#pragma once
// Loads spread over frames: handles are queued and loaded a few per frame, in queue order.
// A handle is a display group (the placeholder the caller inserts where the content belongs) with a
// payload and a status, "queued", "done" or "canceled".
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/Queue.h"
#include "platform/display/Group.h"
#include "platform/runtime/Events.h"

namespace core::helper::SequentialLoader {

using Payload = nlohmann::json;
using LoaderFunc = std::function<platform::DisplayObjectPtr(const Payload& payload)>;

inline constexpr const char* STATUS_QUEUED = "queued";
inline constexpr const char* STATUS_DONE = "done";
inline constexpr const char* STATUS_CANCELED = "canceled";

class Loadable : public platform::Group {
public:
    static std::shared_ptr<Loadable> create(Payload payload);
    explicit Loadable(Payload payload) : payload_(std::move(payload)) {}

    // Marks the handle done and returns what loaderFunc(payload) returns. Subclasses may override it
    // (for instance to insert the loaded object into themselves).
    virtual platform::DisplayObjectPtr load(const LoaderFunc& loaderFunc);
    // Marks the handle cancelled and drops the payload.
    void cancel();
    const std::string& getStatus() const { return status_; }
    const Payload& payload() const { return payload_; }
    const char* typeName() const override { return "Loadable"; }

protected:
    void setStatus(std::string status) { status_ = std::move(status); }

private:
    Payload payload_;
    std::string status_ = STATUS_QUEUED;
};

class Loader : public platform::Group {
public:
    using LoadableFactory = std::function<std::shared_ptr<Loadable>(const Payload& payload)>;

    // Without a factory the handles are plain Loadables.
    static std::shared_ptr<Loader> create(LoaderFunc loaderFunc, LoadableFactory loadable = nullptr,
                                          int loadsPerFrame = 2);
    Loader(LoaderFunc loaderFunc, LoadableFactory loadable, int loadsPerFrame);
    ~Loader() override;

    // Makes a handle for the payload, queues it and returns it at once.
    std::shared_ptr<Loadable> add(Payload payload);
    // Marks the handle cancelled; it will not be loaded.
    void cancel(const std::shared_ptr<Loadable>& handle);
    // Drops every queued handle.
    void clearLoader();

    bool isRunning() const { return frameListener_ != 0; }
    const char* typeName() const override { return "Loader"; }

protected:
    void onRemove() override;

private:
    void onFrame();
    void startFrames();
    void stopFrames();

    LoaderFunc loaderFunc_;
    LoadableFactory loadable_;
    int loadsPerFrame_;
    core::Queue<std::shared_ptr<Loadable>> queue_;
    bool isEmpty_ = true;
    bool abort_ = false;
    platform::EventDispatcher::ListenerId frameListener_ = 0;
};

}  // namespace core::helper::SequentialLoader
