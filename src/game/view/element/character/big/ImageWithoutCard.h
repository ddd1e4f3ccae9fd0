/*
 * Runs the same build as Image with its card flag off, so portrait, frame, snapshot and hold work
 * alike and only the background picture is left out.
 */
#pragma once
// The big hero picture without the card background.
#include "game/view/element/character/big/Image.h"

namespace game::view::element::character::big {

class ImageWithoutCard : public Image {
public:
    static std::shared_ptr<ImageWithoutCard> create(std::shared_ptr<model::Hero> model,
                                                    const std::string& viewingDirection = "right",
                                                    bool isSnapshot = false, bool hasDetailView = false);
    const char* typeName() const override { return "character.big.ImageWithoutCard"; }
};

}  // namespace game::view::element::character::big
