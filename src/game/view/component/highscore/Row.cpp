/*
 * Builds one row view from a highscore record and can later mark it as highlighted. create() runs
 * build() once, so the figures are a snapshot and do not follow the record. The background goes in
 * before the texts so that they are drawn over it.
 */
#include "game/view/component/highscore/Row.h"

#include <cmath>

#include "core/AssetLoader.h"
#include "core/widget/Number.h"
#include "platform/display/Image.h"

namespace game::view::component::highscore {

namespace {
// A missing, infinite or NaN figure becomes an empty text, so its cell stays blank. Others are
// rounded to the nearest whole number, halves away from zero: 1499.5 gives "1500".
std::string whole(const std::optional<double>& n) {
    if (!n || !std::isfinite(*n)) return "";
    return std::to_string(static_cast<long long>(std::llround(*n)));
}
}  // namespace

std::shared_ptr<Row> Row::create(const model::highscore::Row& record) {
    auto row = platform::makeDisplayObject<Row>();
    row->build(record);
    return row;
}

std::string Row::backgroundName(int rank) {
    // Rank 1 is tested before the parity, or it would come out as "odd". Rank 0, a record without
    // a rank, gives "even".
    if (rank == 1) return "first";
    return rank % 2 == 0 ? "even" : "odd";
}

void Row::build(const model::highscore::Row& record) {
    // 0 stands for a missing or non-finite rank; Table::addRows() discards such rows.
    rank = record.rank && std::isfinite(*record.rank) ? static_cast<int>(std::llround(*record.rank)) : 0;
    background = core::AssetLoader::instance().newImageRect(backgroundPath(rank), WIDTH, HEIGHT);
    insert(background);

    // A figure centred in its cell of the row.
    auto figure = [this](const std::optional<double>& value, double width, const char* size, const char* color, double cellX) {
        auto text = core::widget::Number::create(whole(value), {.width = width,
                                                                .height = HEIGHT,
                                                                .fontSize = size,
                                                                .fontColor = color,
                                                                .verticalAlign = "center",
                                                                .horizontalAlign = "center"});
        text->x = cellX;
        insert(text);
        return text;
    };
    constexpr double NAME_X = 80, LEVEL_X = 493, LEVEL_WIDTH = 60, RATING_WIDTH = 140;
    rankText = figure(record.rank, 70, "header1", rank == 1 ? "red" : "beige", 0);
    // The name gets 493 - 80 - 10 = 403 points, so it ends 10 points before the level cell.
    nameText = core::widget::Text::create(record.name, {.width = LEVEL_X - NAME_X - 10,
                                                        .height = HEIGHT,
                                                        .fontSize = "header1",
                                                        .fontColor = "blue",
                                                        .verticalAlign = "center",
                                                        .horizontalAlign = "left"});
    nameText->x = NAME_X;
    insert(nameText);
    levelText = figure(record.level, LEVEL_WIDTH, "text", "beige", LEVEL_X);
    // 1004 - 140 = 864, which sets the rating cell flush with the row's right edge.
    ratingText = figure(record.rating, RATING_WIDTH, "header1", "beige", WIDTH - RATING_WIDTH);
}

void Row::highlight() {
    highlighted = true;
    nameText->setFontColor(HIGHLIGHT_COLOR);
    nameText->addBorder(std::string(HIGHLIGHT_BORDER));
}

}  // namespace game::view::component::highscore
