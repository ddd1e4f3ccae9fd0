/*
 * Checks how views publish parts of themselves under names and how dotted paths find them. Each
 * view registers getter functions in its constructor; a path is then resolved step by step,
 * through nested publishers, lists and groups, to one object, a list or nothing. The test classes
 * nest one publisher inside another and derive one from another, so that lookup through levels and
 * inheritance are both covered.
 */
#include <string>
#include <vector>

#include "../DisplayFixture.h"
#include "core/helper/tutorialHelper.h"
#include "platform/display/Group.h"
#include "platform/display/Shapes.h"

namespace {

using core::helper::tutorialHelper::TutorialMember;
using core::helper::tutorialHelper::TutorialPublisher;

// A box that publishes its tutorial image but not its plain image.
class InfoBox : public platform::Group, public TutorialPublisher {
public:
    InfoBox() {
        tutorialImage = platform::Rect::create(10, 10);
        image = platform::Rect::create(5, 5);
        // extendTutorialData() makes a name reachable from paths, while defineTutorialMember()
        // alone does not: "infoBox.image" finds nothing. The getters capture this and read the
        // member when called, so they must not outlive the box.
        extendTutorialData({{"tutorialImage", [this] { return TutorialMember(tutorialImage); }}});
        defineTutorialMember("image", [this] { return TutorialMember(image); });
    }
    std::shared_ptr<platform::Rect> tutorialImage, image;
};

class Screen : public platform::Group, public TutorialPublisher {
public:
    Screen() {
        infoBox = platform::makeDisplayObject<InfoBox>();
        for (int i = 0; i < 3; ++i) infoBoxList.push_back(platform::makeDisplayObject<InfoBox>());
        row = platform::Group::create();
        row->insert(platform::Rect::create(1, 1));
        row->insert(platform::Rect::create(2, 2));
        // "missing" is a published name whose getter gives nothing. It lets the tests tell an
        // empty member from an unknown name, and both must resolve to null.
        extendTutorialData({{"infoBox", [this] { return TutorialMember(infoBox); }},
                            {"infoBoxList", [this] { return TutorialMember(infoBoxList); }},
                            {"row", [this] { return TutorialMember(row); }},
                            {"missing", [] { return TutorialMember(); }}});
        // The getter leads to a real object, so a null result for "secret" can only come from its
        // not being published.
        defineTutorialMember("secret", [this] { return TutorialMember(infoBox); });
    }
    std::shared_ptr<InfoBox> infoBox;
    std::vector<std::shared_ptr<InfoBox>> infoBoxList;
    std::shared_ptr<platform::Group> row;
};

// Publishes one more name on top of its base's.
class DetailScreen : public Screen {
public:
    DetailScreen() {
        closeButton = platform::Rect::create(3, 3);
        // The base constructor has already run, so this call must add to the names registered
        // there and not replace them.
        extendTutorialData({{"closeButton", [this] { return TutorialMember(closeButton); }}});
    }
    std::shared_ptr<platform::Rect> closeButton;
};

class TutorialHelperTest : public coretest::DisplayTest {};

TEST_F(TutorialHelperTest, PathsResolveAgainstPublishedNames) {
    auto screen = platform::makeDisplayObject<Screen>();
    struct Case {
        std::string path;
        platform::DisplayObjectPtr expected;
    };
    // List and group positions count from 1, so "infoBoxList.1" is element 0 of the vector, and 0
    // or 4 are out of range. A trailing dot is ignored, and a list step that is not a number finds
    // nothing.
    const Case cases[] = {
        {"infoBox", screen->infoBox},
        {"infoBox.", screen->infoBox},
        {"infoBox.tutorialImage", screen->infoBox->tutorialImage},
        {"infoBox.image", nullptr},
        {"infoBox.imageArray", nullptr},
        {"infoBoxList.0", nullptr},
        {"infoBoxList.1", screen->infoBoxList[0]},
        {"infoBoxList.2", screen->infoBoxList[1]},
        {"infoBoxList.3", screen->infoBoxList[2]},
        {"infoBoxList.4", nullptr},
        {"infoBoxList.2.tutorialImage", screen->infoBoxList[1]->tutorialImage},
        {"infoBoxList.x", nullptr},
        {"row.2", screen->row->child(2)},
        {"row.3", nullptr},
        {"secret", nullptr},
        {"missing", nullptr},
        {"missing.1", nullptr},
        {"", nullptr},
        {"nothing.at.all", nullptr},
    };
    for (const auto& c : cases) {
        TutorialMember m = screen->getTutorialObject(c.path);
        EXPECT_EQ(m.object, c.expected) << c.path;
        // A path that ends in a single object or in nothing must leave the list unset, not set and
        // empty.
        EXPECT_FALSE(m.list.has_value()) << c.path;
    }
    // A path that stops at the list's own name returns the whole list; a position after it picks
    // one element.
    TutorialMember list = screen->getTutorialObject("infoBoxList");
    ASSERT_TRUE(list.list.has_value());
    EXPECT_EQ(list.list->size(), 3u);
    EXPECT_TRUE(screen->getTutorialObject(std::optional<std::string>{}).isNone());
}

TEST_F(TutorialHelperTest, DerivedClassPublishesItsBasesNamesFirst) {
    auto screen = platform::makeDisplayObject<DetailScreen>();
    // The order counts as well as the content: base names come first, in the order of
    // registration, and the name without a value is listed too.
    EXPECT_EQ(screen->tutorialObjects(),
              (std::vector<std::string>{"infoBox", "infoBoxList", "row", "missing", "closeButton"}));
    EXPECT_EQ(screen->getTutorialObject("closeButton").object, screen->closeButton);
    EXPECT_EQ(screen->getTutorialObject("infoBox.tutorialImage").object, screen->infoBox->tutorialImage);
}

TEST_F(TutorialHelperTest, ViewWithoutPublishedNamesGivesNothing) {
    auto box = platform::makeDisplayObject<InfoBox>();
    auto plain = platform::makeDisplayObject<Screen>();
    EXPECT_EQ(box->getTutorialObject("tutorialImage").object, box->tutorialImage);
    // This type registers nothing at all, so the lookup has to work on an empty set of names.
    struct Bare : platform::Group, TutorialPublisher {};
    auto bare = platform::makeDisplayObject<Bare>();
    EXPECT_TRUE(bare->getTutorialObject("anything").isNone());
    (void)plain;
}

}  // namespace
