// The card detail's ability callouts with the game's translations as the devserver hands them out:
// the headline and the description of every ability are drawn inside the callout's box. One
// ability's texts are made as long as a translation may make them, longer than the box holds at
// the texts' table sizes.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "core/widget/Text.h"
#include "game/Application.h"
#include "game/view/overlay/card/detail/DetailCallout.h"
#include "loca/Loca.h"
#include "support/ClientRoad.h"
#include "support/GlContext.h"

namespace {

using game::view::overlay::card::detail::DetailCallout;

// Fixture that starts the devserver with a changed copy of the game's translation fixture. The
// file on disk stays as it is; the long texts exist only in the parsed copy.
class CardCallout : public testsupport::ClientRoad {
protected:
    // Key that both tables are lengthened under, and that the test looks up again to prove the
    // change arrived.
    static constexpr const char* LONG = "armorPiercing";
    CardCallout() : ClientRoad("callout") { drawn = true; }
    void SetUp() override {
        ClientRoad::SetUp();
        writeIdentifier("device-cc");
        startServer();
        std::ifstream in(std::string(ORV_DEVSERVER_FIXTURES) + "/loca/game.json");
        auto fixture = nlohmann::json::parse(in);
        auto& table = fixture["languages"]["us"]["table"];
        table["cardSpecial"][LONG] = "Piercing strike of the ancient mountain guard";
        table["cardSpecialDescription"][LONG] =
            "Ignores the armour of the target and every shield that stands beside it, and deals "
            "its full damage to the opposing legend when no card blocks its way this turn.";
        // Comes before startClient, so that the table the client loads already holds the long
        // texts.
        server->setTranslations("game", fixture);
        server->lobby().addAccount("device-cc", {{8, "Bea", "de", "w1"}});
        try {
            startClient();
        } catch (const std::exception& e) {
            ORV_NO_GL_CONTEXT(e.what());
        }
        // Waits for loca too, because the test dereferences it at once.
        ASSERT_TRUE(pumpUntil([&] { return game() && game()->initialized && game()->loca; }, 8000, 10)) << scene();
    }
    std::shared_ptr<game::Application> game() const { return std::static_pointer_cast<game::Application>(core::gameApplication()); }
};

// Where a text's glyphs land in stage points: from the left of its box, centred on the box's height.
platform::Bounds drawnBounds(const core::widget::Text& text) {
    const auto& object = *text.textObject();
    const platform::Bounds box = object.contentBounds();
    // Centring lets a text that is too tall stick out at both ends: a box from 200 to 240 with a
    // text 60 high gives 190 to 250.
    const double middle = (box.yMin + box.yMax) / 2, h = object.measuredHeight();
    platform::Bounds drawn;
    drawn.add(platform::Point{box.xMin, middle - h / 2});
    drawn.add(platform::Point{box.xMin + object.measuredWidth(), middle + h / 2});
    return drawn;
}

TEST_F(CardCallout, EveryAbilitysHeadlineAndDescriptionAreDrawnInsideTheCalloutBox) {
    const auto& table = game()->loca->table();
    ASSERT_TRUE(table.contains("cardSpecialDescription") && table["cardSpecialDescription"].is_object());
    const auto& descriptions = table["cardSpecialDescription"];
    ASSERT_FALSE(descriptions.empty());
    // The long description has 160 characters. A missing key gives the empty default, whose size 0
    // fails here instead of letting the test pass on short texts.
    ASSERT_GT(descriptions.value(LONG, std::string()).size(), 150u) << "the lengthened texts were served";
    const auto& stage = engine->display().stage();
    for (const auto& [ability, unused] : descriptions.items()) {
        SCOPED_TRACE(ability);
        auto callout = DetailCallout::create(ability);
        callout->x = 300;
        callout->y = 200;
        stage->insert(callout);
        engine->runtime().advance(20);
        platform::Bounds box;
        // These corners repeat the callout's x and y from above and must change with them.
        box.add(platform::Point{300, 200});
        box.add(platform::Point{300 + DetailCallout::BOX_WIDTH, 200 + DetailCallout::BOX_HEIGHT});
        int texts = 0;
        // A std::function, because the lambda calls itself by name to go down through nested
        // groups.
        std::function<void(const platform::DisplayObject&)> visit = [&](const platform::DisplayObject& o) {
            if (auto text = dynamic_cast<const core::widget::Text*>(&o); text && text->textObject()) {
                ++texts;
                // A leading star marks a key without a translation; a text without a star gives
                // npos and passes.
                EXPECT_NE(text->get().find('*'), 0u) << "a raw key: " << text->get();
                const auto d = drawnBounds(*text);
                EXPECT_GE(d.xMin, box.xMin) << text->get();
                EXPECT_GE(d.yMin, box.yMin) << text->get();
                EXPECT_LE(d.xMax, box.xMax) << text->get();
                EXPECT_LE(d.yMax, box.yMax) << text->get();
                // A text counts once and its own children are not visited.
                return;
            }
            if (auto group = dynamic_cast<const platform::Group*>(&o))
                for (const auto& c : group->children())
                    if (c) visit(*c);
        };
        visit(*callout);
        // Without this count, a walk that found no texts would pass with no bounds checked.
        EXPECT_EQ(texts, 2) << "the headline and the description";
        // Every callout stands at the same place, so each one goes before the next is inserted.
        callout->removeSelf();
    }
}

}  // namespace
