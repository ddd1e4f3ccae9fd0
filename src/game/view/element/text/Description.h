#pragma once
// A card's rules text drawn as one picture: the translated description after the bold names of the
// card's special values and flags, with "[b]" ... "[/b]" marking bold words, wrapped at the width,
// numerals in the number font; the block is centred in the picture and cut at its edges.
#include <memory>
#include <string>
#include <vector>

#include "game/model/Card.h"
#include "platform/display/Snapshot.h"

namespace game::view::element::text {

class Description : public platform::Snapshot {
public:
    struct Piece {
        std::string text;
        bool bold = false;
        bool wordEnd = false;
        bool operator==(const Piece&) const = default;
    };
    // Where a piece was laid out, in the block's coordinates.
    struct Placed {
        Piece piece;
        bool numeral = false;
        double x = 0, y = 0, width = 0;
    };
    static constexpr double WORD_GAP = 5;
    static constexpr double PIECE_OVERLAP = 3;

    static std::shared_ptr<Description> create(const std::shared_ptr<model::Card>& model, double fontSize, double width,
                                               double height);
    // The whole text: the special names, ". " and the description (either alone when the other is empty).
    static std::string composeText(const model::Card& card);
    // The words split into pieces at the bold tags.
    static std::vector<Piece> parse(const std::string& text);
    static bool isNumeral(const std::string& text);

    Description(double width, double height) : Snapshot(width, height) {}
    const std::vector<Placed>& getPlaced() const { return placed; }
    const char* typeName() const override { return "game.view.element.text.Description"; }

    // Lays the pieces out into the picture's group.
    void layOut(const std::vector<Piece>& pieces, double fontSize);

private:
    std::vector<Placed> placed;
};

}  // namespace game::view::element::text
