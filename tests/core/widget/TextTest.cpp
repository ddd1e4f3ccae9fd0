// core.widget.Text and core.widget.Number: resolution of the named options, fitting, outline.
#include <gtest/gtest.h>

#include "core/ProgrammingError.h"
#include "core/helper/colorHelper.h"
#include "core/helper/textHelper.h"
#include "core/widget/Group.h"
#include "core/widget/Number.h"
#include "core/widget/Text.h"
#include "core/widget/WidgetFixture.h"

using core::widget::Text;
using core::widget::TextOptions;
namespace color = core::helper::colorHelper;
namespace textHelper = core::helper::textHelper;

namespace {

// Checks how a text widget turns named options into a concrete face, size and colour, how it fits
// a text into a box and how it keeps its outline in step. The widget stores what it resolved in
// its own options and draws through a platform text, so the tests look at both places. Expected
// values come from another route: from the tables through the helpers, and for the fit from a bare
// platform text.
class TextTest : public widgettest::EngineTest {
protected:
    // The helper gives double channels and the platform colour holds floats; converting them here
    // lets a fill be compared for exact equality.
    static platform::Color rgba(const std::string& name) {
        const auto c = color::getRGBAColor(name);
        return {float(c.r), float(c.g), float(c.b), float(c.a)};
    }
    // Laid-out size of a text in a face and size, as a separate measurement.
    static std::pair<double, double> measure(const std::string& s, const std::string& face, double size, double wrap = 0) {
        // Lays the text out with the platform class directly, so the fitting test does not check
        // the widget against its own result.
        platform::TextOptions o;
        o.text = s;
        o.font = face;
        o.fontSize = size;
        o.width = wrap;
        platform::Text t(o);
        return {t.measuredWidth(), t.measuredHeight()};
    }
};

TEST_F(TextTest, NoColourDrawsInTheTablesRed) {
    auto t = Text::create("hello");
    EXPECT_EQ(t->options.fontColor, color::getColor("red"));
    EXPECT_EQ(t->textObject()->fill, rgba("red"));
}

TEST_F(TextTest, SizeNamesResolveThroughTheTable) {
    struct Case {
        std::optional<std::string> fontSize;
        double expected;
    };
    const double textSize = textHelper::getSize("text").at("fixed").get<double>();
    const double header1 = textHelper::getSize("header1").at("fixed").get<double>();
    // "30" is looked up as a name and not parsed as a number, so it ends at the text entry's fixed
    // size, as a missing size does.
    const Case cases[] = {{"header1", header1}, {"noSuchSize", textSize}, {"30", textSize}, {std::nullopt, textSize}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fontSize.value_or("<none>"));
        TextOptions o;
        o.fontSize = c.fontSize;
        auto t = Text::create("x", o);
        // The options passed in hold a name, the widget's own hold the resolved number. The
        // assertion leaves the test before an empty optional would be read below.
        ASSERT_TRUE(t->options.fontSize.has_value());
        EXPECT_EQ(*t->options.fontSize, c.expected);
        EXPECT_EQ(t->textObject()->fontSize(), c.expected);
    }
    // A number given as size in a record names no size either.
    EXPECT_EQ(*Text::create("x", TextOptions::fromJson({{"fontSize", 30}}))->options.fontSize, textSize);
}

TEST_F(TextTest, FittedSingleLineTakesTheLargestSizeThatFitsFromMaxDown) {
    TextOptions o;
    o.fontSize = "scaling";
    o.width = 200;
    o.height = 40;
    const std::string s = "A rather long caption to fit";
    auto t = Text::create(s, o);
    const double max = textHelper::getSize("scaling").at("max").get<double>();
    // The scaling entry gives a max and no size of its own; the size is searched for from that
    // max.
    EXPECT_EQ(t->options.fontSizeMax, max);
    ASSERT_TRUE(t->options.fontSize.has_value());
    const double chosen = *t->options.fontSize;

    // The same 200 by 40 box as in the options, edges included, measured without a wrap width.
    auto fits = [&](double size) {
        auto [w, h] = measure(s, t->options.fontType, size);
        return w <= 200 && h <= 40;
    };
    EXPECT_TRUE(fits(chosen));
    // Keeps the next loop from passing without a check: at max + 1 there would be no bigger size
    // left to try.
    EXPECT_LT(chosen, max + 1) << "the caption is too long for the largest candidate";
    // Each whole step above the chosen size must overflow the box, which makes the chosen size the
    // largest that fits.
    for (double bigger = chosen + 1; bigger <= max + 1; ++bigger) EXPECT_FALSE(fits(bigger)) << bigger;

    // A short text takes the first candidate, one above the max.
    EXPECT_EQ(*Text::create("ok", o)->options.fontSize, max + 1);

    // The size is settled for good: a longer text keeps it.
    t->setText(s + s + s);
    // Three captions in a row are far wider than the one that was fitted, so an unchanged size
    // shows that setText does not fit again.
    EXPECT_EQ(*t->options.fontSize, chosen);
    EXPECT_EQ(t->textObject()->fontSize(), chosen);
}

TEST_F(TextTest, AnEntryWithoutFixedOrMaxFitsFrom21Down) {
    // setConfig replaces the whole table, so a copy is kept to put back after the extra entry has
    // been used.
    const nlohmann::json saved = textHelper::getConfig();
    nlohmann::json config = saved;
    config["size"]["bare"] = nlohmann::json::object();
    textHelper::setConfig(config);
    TextOptions o;
    o.fontSize = "bare";
    o.width = 500;
    o.height = 100;
    auto t = Text::create("fits", o);
    // Restored before the checks, which read only what the text has already resolved.
    textHelper::setConfig(saved);
    // With no max in the entry 20 is taken, and since the search starts one above the max, 21 is
    // the first candidate; it fits the 500 by 100 box at once.
    EXPECT_EQ(t->options.fontSizeMax, 20);
    EXPECT_EQ(*t->options.fontSize, 21);
}

TEST_F(TextTest, SetTextWithoutABoxRaisesAndShowsNothing) {
    auto t = Text::create("first");
    try {
        t->setText("x");
        FAIL() << "no error";
    } catch (const core::ProgrammingError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "No width or height set. setText(newText) will resize the obj. Use setText(newText, true) if you are "
                  "aware of the resizing");
    }
    // The refused call also takes the old text away: "first" is gone, so a caller that catches the
    // error has to set a text again.
    EXPECT_EQ(t->textObject(), nullptr);
    EXPECT_EQ(t->get(), "");
    // Passing true accepts the resizing, and the widget works again after the refused call.
    t->setText("x", true);
    EXPECT_EQ(t->get(), "x");
    EXPECT_GT(t->width(), 0);
}

TEST_F(TextTest, SetFontColourLastsUntilTheNextSetText) {
    TextOptions o;
    o.fontColor = "blue";
    o.width = 300;
    o.height = 50;
    auto t = Text::create("a", o);
    // Only the drawn text's fill changes. The options keep blue, and the next setText draws from
    // the options.
    t->setFontColor("white");
    EXPECT_EQ(t->textObject()->fill, rgba("white"));
    EXPECT_EQ(t->options.fontColor, color::getColor("blue"));
    t->setText("b");
    EXPECT_EQ(t->textObject()->fill, rgba("blue"));
}

TEST_F(TextTest, OutlineFollowsSetTextAndStaysFourCopies) {
    TextOptions o;
    o.borderColor = "black";
    o.fontColor = "yellow";
    o.width = 300;
    o.height = 50;
    auto t = Text::create("first", o);
    // The text is set twice after creation, so copies left over from an earlier text would add up
    // and show.
    for (const char* next : {"second", "third"}) {
        t->setText(next);
        ASSERT_EQ(t->borderObjects().size(), 4u);
        // borderObjects is the widget's own list. Counting the children as well finds copies that
        // left the list but are still in the group.
        int copiesInGroup = 0;
        for (const auto& child : t->children())
            if (std::dynamic_pointer_cast<platform::Text>(child) && child != t->textObject()) ++copiesInGroup;
        EXPECT_EQ(copiesInGroup, 4);
        // One point right, left, down and up, in the order in which borderObjects holds the
        // copies.
        const double offsets[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (int i = 0; i < 4; ++i) {
            const auto& copy = t->borderObjects()[i];
            EXPECT_EQ(copy->text(), next);
            EXPECT_EQ(copy->x, t->textObject()->x + offsets[i][0]);
            EXPECT_EQ(copy->y, t->textObject()->y + offsets[i][1]);
            EXPECT_EQ(copy->fill, rgba("black"));
            // Behind the text: the copies take the lowest positions.
            EXPECT_EQ(t->indexOf(copy.get()), i + 1);
        }
        // Positions count from 1, so the position numChildren is the last one, drawn over the
        // copies at 1 to 4.
        EXPECT_EQ(t->indexOf(t->textObject().get()), t->numChildren());
    }
}

TEST_F(TextTest, CentredTextIsAsTallAsItsBoxSoStackedTextsDoNotOverlap) {
    TextOptions o;
    o.width = 300;
    o.height = 100;
    o.verticalAlign = "center";
    auto column = core::widget::Group::create();
    auto first = Text::create("first", o);
    auto second = Text::create("second", o);
    column->add(first);
    column->add(second);
    // The group stacks its children by their content height. If a centred text reported only the
    // height of its line, the second one would start above 100 and overlap the first.
    EXPECT_DOUBLE_EQ(first->contentHeight(), 100);
    EXPECT_DOUBLE_EQ(first->textObject()->height(), 100);
    // The second box starts where the first ends; the texts' boxes are apart.
    const auto a = first->textObject()->contentBounds(), b = second->textObject()->contentBounds();
    EXPECT_DOUBLE_EQ(b.yMin, 100);
    EXPECT_LE(a.yMax, b.yMin);
    // The outline copies are centred in the box too, one point off.
    o.borderColor = "black";
    // The options still hold the 300 by 100 box and the centring from above; copy 2 is the one
    // shifted down.
    auto outlined = Text::create("outlined", o);
    EXPECT_DOUBLE_EQ(outlined->borderObjects()[2]->y, outlined->textObject()->y + 1);
    EXPECT_DOUBLE_EQ(outlined->borderObjects()[2]->height(), 100);
    // A top-aligned text keeps its own height.
    o.verticalAlign = "top";
    EXPECT_LT(Text::create("top", o)->contentHeight(), 100);
}

TEST_F(TextTest, NumberAlwaysUsesTheNumberFace) {
    TextOptions o;
    o.fontType = "info";
    auto n = core::widget::Number::create(1200, o);
    // The face asked for, "info", is replaced and not used as a fallback.
    EXPECT_EQ(n->options.fontType, textHelper::getFont("number"));
    // A whole value is written without decimals, while 2.5 keeps its fraction.
    EXPECT_EQ(n->get(), "1200");
    EXPECT_EQ(core::widget::Number::create(2.5)->get(), "2.5");
}

}  // namespace
