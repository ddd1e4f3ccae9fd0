/*
 * Checks that objects can be built from a registered name, with the factory chosen by the types of
 * the arguments. The registrations at namespace scope run before the tests and fill one registry
 * that all the tests share. A name without a factory for the given arguments throws a
 * ProgrammingError, and the last test adds and removes a name while running to show that
 * availability follows the registry.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/ClassRegistry.h"
#include "core/helper.h"

namespace {

struct Shape {
    virtual ~Shape() = default;
    virtual std::string describe() const = 0;
};
struct Square : Shape {
    explicit Square(int side = 1) : side(side) {}
    std::string describe() const override { return "square " + std::to_string(side); }
    int side;
};
struct Circle : Shape {
    explicit Circle(const nlohmann::json& args) : radius(args.value("radius", 0)) {}
    std::string describe() const override { return "circle " + std::to_string(radius); }
    int radius;
};
struct CircleOptions {
    int radius = 2;
};

ORV_REGISTER_CLASS("test.shape.Square", Shape, [] { return std::make_shared<Square>(); });
// A second factory under the same name does not replace the first, because their signatures
// differ. Building without arguments gives side 1, and passing 4 gives side 4.
ORV_REGISTER_CLASS("test.shape.Square", Shape, [](int side) { return std::make_shared<Square>(side); });
ORV_REGISTER_CLASS("test.shape.Circle", Shape,
                   [](const nlohmann::json& args) { return std::make_shared<Circle>(args); });
ORV_REGISTER_CLASS("test.shape.Circle", Shape, [](const CircleOptions& o) {
    return std::make_shared<Circle>(nlohmann::json{{"radius", o.radius}});
});

TEST(ClassRegistry, BuildsByNameWithTheMatchingSignature) {
    auto& reg = core::ClassRegistry::instance();
    EXPECT_EQ(reg.build<Shape>("test.shape.Square")->describe(), "square 1");
    EXPECT_EQ(reg.build<Shape>("test.shape.Square", 4)->describe(), "square 4");
    nlohmann::json args{{"radius", 3}};
    EXPECT_EQ(reg.build<Shape>("test.shape.Circle", args)->describe(), "circle 3");
    EXPECT_EQ(reg.build<Shape>("test.shape.Circle", CircleOptions{})->describe(), "circle 2");
    EXPECT_TRUE((reg.canBuild<Shape, nlohmann::json>("test.shape.Circle")));
    // Being registered is not enough: Circle has no factory without arguments, so the answer
    // depends on the signature too.
    EXPECT_FALSE((reg.canBuild<Shape>("test.shape.Circle")));
}

TEST(ClassRegistry, UnknownNameOrSignatureIsAProgrammingError) {
    auto& reg = core::ClassRegistry::instance();
    EXPECT_THROW(reg.build<Shape>("test.shape.Missing"), core::ProgrammingError);
    EXPECT_THROW(reg.build<Shape>("test.shape.Circle"), core::ProgrammingError);
    // The text "4" is not converted to a number, so the int factory does not match.
    EXPECT_THROW(reg.build<Shape>("test.shape.Square", std::string("4")), core::ProgrammingError);
    try {
        reg.build<Shape>("test.shape.Missing");
    } catch (const core::ProgrammingError& e) {
        EXPECT_NE(std::string(e.what()).find("test.shape.Missing"), std::string::npos);
    }
}

TEST(ClassRegistry, AvailabilityFollowsRegistration) {
    EXPECT_TRUE(core::helper::isModuleAvailable("test.shape.Square"));
    EXPECT_FALSE(core::helper::isModuleAvailable("test.shape.Triangle"));
    core::registerClass<Shape>("test.shape.Triangle", [] { return std::make_shared<Square>(3); });
    EXPECT_TRUE(core::helper::isModuleAvailable("test.shape.Triangle"));
    // Removes the name again, because the registry outlives this test.
    core::ClassRegistry::instance().unregister("test.shape.Triangle");
    EXPECT_FALSE(core::helper::isModuleAvailable("test.shape.Triangle"));
}

}  // namespace
