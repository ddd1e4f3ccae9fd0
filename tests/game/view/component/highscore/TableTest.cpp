// The highscore table over its model: rows placed by rank, not by their place in the answer; the
// own rank highlighted only when it is among the rows; the backgrounds and rank colours by rank; a
// later answer replacing the rows shown before.
#include <gtest/gtest.h>

#include "game/model/Highscore.h"
#include "game/view/component/highscore/Table.h"
#include "platform/display/Image.h"
#include "game/view/ViewFixture.h"

namespace {

using nlohmann::json;
using game::view::component::highscore::Row;
using game::view::component::highscore::Table;

// The table is created over the model but not put on the stage; the tests read its rows directly.
// Each test feeds it through answer() and then looks at getRows(), which is keyed and ordered by
// rank.
class HighscoreTable : public gameviewtest::ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        model = std::make_shared<game::model::Highscore>();
        table = Table::create(model);
    }
    void TearDown() override {
        table->removeSelf();
        table.reset();
        ViewTest::TearDown();
    }
    static json rows(std::initializer_list<int> ranks) {
        json list = json::array();
        // Each inner list of key and value pairs becomes a JSON object. The name is made from the
        // rank, "P7" for rank 7, so a row filled from the wrong entry shows up in its name.
        for (int r : ranks) list.push_back({{"rank", r}, {"character_name", "P" + std::to_string(r)}, {"level", 10}, {"rating", 1000 + r}});
        return list;
    }
    // Clears first, so that nothing of the answer before, such as its ownRank, carries over into
    // one that leaves it out. The 50 ms then let the table take up the change before the test
    // reads it.
    void answer(const json& record) {
        model->clear();
        model->update(record);
        engine->runtime().advance(50);
    }
    // Comes out in rising rank order because the rows do, so it can be compared with a plain list.
    std::vector<int> highlighted() const {
        std::vector<int> out;
        for (const auto& [rank, row] : table->getRows())
            if (row->isHighlighted()) out.push_back(rank);
        return out;
    }
    std::shared_ptr<game::model::Highscore> model;
    std::shared_ptr<Table> table;
};

TEST_F(HighscoreTable, RowsSitByRankAndOnlyAListedOwnRankIsHighlighted) {
    struct Case {
        const char* what;
        json record;
        std::vector<int> highlighted;
    };
    const std::vector<Case> cases = {
        {"own rank listed", {{"rows", rows({1, 2, 3})}, {"ownRank", 2}}, {2}},
        {"no own rank", {{"rows", rows({1, 2, 3})}}, {}},
        {"own rank not among the rows", {{"rows", rows({1, 2, 3})}, {"ownRank", 40}}, {}},
        {"answer out of order, ranks from 5", {{"rows", rows({7, 5, 6})}, {"ownRank", 6}}, {6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        answer(c.record);
        EXPECT_EQ(highlighted(), c.highlighted);
        for (const auto& [rank, row] : table->getRows()) {
            // Rows are 62 apart from a top of 10, so rank 1 is at 10 and rank 7 at 382, although
            // rank 7 comes first in the last answer.
            EXPECT_EQ(row->y, 10 + (rank - 1) * 62) << rank;
            EXPECT_EQ(row->getNameText()->text, "P" + std::to_string(rank));
        }
        EXPECT_EQ(table->getRows().size(), 3u) << "the rows of the latest answer only";
    }
    // Ranks from 5 leave the space of ranks 1 to 4 empty above the first row.
    EXPECT_EQ(table->getRows().begin()->second->y, 10 + 4 * 62);
}

TEST_F(HighscoreTable, BackgroundsAndRankColoursFollowTheRank) {
    answer({{"rows", rows({1, 2, 3})}, {"ownRank", 1}});
    struct Case {
        int rank;
        const char* background;
        const char* colour;  // the rank's colour as drawn
    };
    // Rank 1 has a picture of its own although it is odd; from there on even and odd ranks differ
    // in picture but share the rank colour.
    for (const auto& c : {Case{1, "first", "D0302A"}, Case{2, "even", "F4E4C4"}, Case{3, "odd", "F4E4C4"}}) {
        SCOPED_TRACE(c.rank);
        const auto& row = table->getRows().at(c.rank);
        auto image = std::dynamic_pointer_cast<platform::Image>(row->getBackground());
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(Row::backgroundPath(c.rank), std::string("game/assets/img/highscore/row/") + c.background + ".png");
        // Only the end of the path is compared, since the loaded image may name its file with a
        // folder in front.
        EXPECT_NE(image->filePath().find(std::string("highscore/row/") + c.background + ".png"), std::string::npos) << image->filePath();
        EXPECT_EQ(row->getRankText()->options.fontColor, c.colour);
    }
    // The highlight turns the name green with a dark green border.
    const auto& own = table->getRows().at(1);
    EXPECT_TRUE(own->isHighlighted());
    EXPECT_FALSE(own->getNameText()->borderObjects().empty());
    EXPECT_TRUE(table->getRows().at(2)->getNameText()->borderObjects().empty());
}

TEST_F(HighscoreTable, TheTableStopsFollowingTheModelWhenRemoved) {
    answer({{"rows", rows({1, 2})}});
    // TearDown() removes the table once more after this, so removeSelf() has to bear a second
    // call.
    table->removeSelf();
    answer({{"rows", rows({1, 2, 3, 4})}});
    // The rows from before the removal stay readable, and the four of the later answer do not
    // arrive.
    EXPECT_EQ(table->getRows().size(), 2u);
}

}  // namespace
