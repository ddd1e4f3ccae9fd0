/*
 * Checks the global event bus: delivery by event name in registration order, removal while a send
 * is running, and clearing. Listeners append to a local vector or raise a local counter, which the
 * tests compare after each synchronous send. The bus is shared by the whole process, so the
 * fixture clears it before and after each test.
 */
#include <string>
#include <vector>

#include "RuntimeFixture.h"
#include "core/GlobalEvent.h"

namespace {

class GlobalEventTest : public coretest::RuntimeTest {};

TEST_F(GlobalEventTest, ListenersRunInOrderWithSenderAndArgs) {
    std::vector<std::string> seen;
    auto& bus = core::globalEvent();
    bus.addListener("SceneShown", [&](const auto& sender, const nlohmann::json& args) {
        seen.push_back("1:" + args["sceneName"].get<std::string>() + (sender ? "" : ":null"));
    });
    bus.addListener("SceneShown", [&](const auto&, const nlohmann::json&) { seen.push_back("2"); });
    bus.addListener("Other", [&](const auto&, const nlohmann::json&) { seen.push_back("other"); });
    // The null sender makes the first listener append ":null", and the argument object supplies
    // "city", giving "1:city:null".
    bus.sendEvent("SceneShown", nullptr, {{"sceneName", "city"}});
    bus.sendEvent("Nobody");
    EXPECT_EQ(seen, (std::vector<std::string>{"1:city:null", "2"}));
}

TEST_F(GlobalEventTest, RemovalDuringSendSkipsNoOtherListener) {
    auto& bus = core::globalEvent();
    std::vector<std::string> seen;
    // Both removers are declared before the listeners that capture them by reference, since
    // removeThird gets its value only after the second listener is registered.
    core::GlobalEvent::Remover removeSelf, removeThird;
    removeSelf = bus.addListener("E", [&](const auto&, const auto&) {
        seen.push_back("self");
        removeSelf();
    });
    bus.addListener("E", [&](const auto&, const auto&) {
        seen.push_back("second");
        removeThird();
    });
    removeThird = bus.addListener("E", [&](const auto&, const auto&) { seen.push_back("third"); });
    bus.addListener("E", [&](const auto&, const auto&) { seen.push_back("fourth"); });
    // The first listener removes itself and the second removes the third before its turn. The
    // fourth must still run, although two entries ahead of it have gone.
    bus.sendEvent("E");
    EXPECT_EQ(seen, (std::vector<std::string>{"self", "second", "fourth"}));
    seen.clear();
    // The second listener calls removeThird again here, so a used remover has to be harmless.
    bus.sendEvent("E");
    EXPECT_EQ(seen, (std::vector<std::string>{"second", "fourth"}));
}

TEST_F(GlobalEventTest, RemoverDropsEmptyListAndClearDropsAll) {
    auto& bus = core::globalEvent();
    int calls = 0;
    auto remove = bus.addListener("A", [&](const auto&, const auto&) { ++calls; });
    bus.addListener("B", [&](const auto&, const auto&) { ++calls; });
    remove();
    remove();
    EXPECT_FALSE(bus.hasListeners("A"));
    bus.clear();
    EXPECT_FALSE(bus.hasListeners("B"));
    bus.sendEvent("A");
    bus.sendEvent("B");
    EXPECT_EQ(calls, 0);
    // Clearing drops the registrations but leaves the bus usable: a new listener for the same name
    // is called.
    auto late = bus.addListener("B", [&](const auto&, const auto&) { ++calls; });
    bus.sendEvent("B");
    EXPECT_EQ(calls, 1);
}

}  // namespace
