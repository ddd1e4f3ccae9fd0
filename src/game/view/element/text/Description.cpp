/*
 * Turns a card into laid-out rules text in three stages: composeText makes one tagged string,
 * parse cuts it into pieces at spaces and bold tags, and layOut creates a text object for each
 * piece and wraps them. The wordEnd flag carries the spacing from parse to layOut, since the
 * spaces themselves are lost when the words are read. A null model gives an empty picture.
 */
#include "game/view/element/text/Description.h"

#include <regex>
#include <sstream>

#include "core/helper.h"
#include "core/widget/Number.h"
#include "core/widget/Text.h"
#include "game/model/Translate.h"

namespace game::view::element::text {
namespace {
constexpr const char* OPEN = "[b]";
constexpr const char* CLOSE = "[/b]";
}  // namespace

// Takes an optional minus, digits and an optional fraction, over the whole text: "12" and "-2.5"
// match, while "+3" and "3." do not.
bool Description::isNumeral(const std::string& text) {
    static const std::regex numeral(R"(^-?[0-9]+(\.[0-9]+)?$)");
    return std::regex_match(text, numeral);
}

std::string Description::composeText(const model::Card& card) {
    std::vector<std::string> names;
    const std::vector<std::string> specials{"charge", "poison", "doubleAttack", "armor", "thorns"};
    for (const auto& name : specials) {
        // Values come before flags: this loop takes armor and thorns when above zero, and an unset
        // value counts as 0. The next loop adds charge and doubleAttack, so a card with armor and
        // charge lists armor first.
        const model::Card::Value* v = name == "armor" ? &card.base.armor : name == "thorns" ? &card.base.thorns : nullptr;
        if (v && v->get().value_or(0) > 0) names.push_back(name);
    }
    for (const auto& name : specials) {
        const model::Card::Flag* f = name == "charge" ? &card.charge : name == "doubleAttack" ? &card.doubleAttack : nullptr;
        if (f && f->get()) names.push_back(name);
    }
    std::string special;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i) special += ". ";
        special += std::string(OPEN) + model::translate("cardSpecial", names[i]) + CLOSE;
    }
    const std::string description =
        model::translate("cardDescription", core::helper::string::fillZero(card.id), card.values, std::string());
    if (!special.empty() && !description.empty()) return special + ". " + description;
    if (description.empty()) return special;
    return description;
}

// Whitespace separates words, and bold carries over from one word to the next until a closing tag.
// "[b]Double attack[/b]. Draw" gives bold "Double" ending a word, bold "attack" not ending one,
// then plain "." and "Draw", both ending words.
std::vector<Description::Piece> Description::parse(const std::string& text) {
    std::vector<Piece> pieces;
    std::istringstream words(text);
    std::string word;
    bool bold = false;
    const std::size_t openLen = 3, closeLen = 4;
    while (words >> word) {
        const auto open = word.find(OPEN), close = word.find(CLOSE);
        if (!bold) {
            if (open == std::string::npos && close == std::string::npos) {
                pieces.push_back({word, false, true});
            } else if (open != std::string::npos && close != std::string::npos) {
                if (open > 0) pieces.push_back({word.substr(0, open), false, false});
                pieces.push_back({word.substr(open + openLen, close - open - openLen), true, false});
                // This piece is added even when nothing follows the tag: the empty text still
                // carries wordEnd, which gives the gap before the next word.
                pieces.push_back({word.substr(close + closeLen), false, true});
            } else if (open != std::string::npos) {
                if (open > 0) pieces.push_back({word.substr(0, open), false, false});
                pieces.push_back({word.substr(open + openLen), true, true});
                bold = true;
            } else {
                // A closing tag outside bold text: the word as it stands.
                pieces.push_back({word, false, true});
            }
        } else if (close != std::string::npos) {
            pieces.push_back({word.substr(0, close), true, false});
            pieces.push_back({word.substr(close + closeLen), false, true});
            bold = false;
        } else {
            pieces.push_back({word, true, true});
        }
    }
    return pieces;
}

std::shared_ptr<Description> Description::create(const std::shared_ptr<model::Card>& model, double fontSize,
                                                  double width, double height) {
    auto d = platform::makeDisplayObject<Description>(width, height);
    if (model) d->layOut(parse(composeText(*model)), fontSize);
    return d;
}

void Description::layOut(const std::vector<Piece>& pieces, double fontSize) {
    auto& block = *group();
    // Old children and placements are cleared first, so a repeated call replaces the layout.
    block.removeChildren();
    placed.clear();
    double px = 0, py = 0;
    for (const auto& piece : pieces) {
        const bool numeral = isNumeral(piece.text);
        std::shared_ptr<core::widget::Text> t;
        if (numeral) {
            t = core::widget::Number::create(piece.text, {.fontSize = core::widget::Text::numberText(fontSize + 3),
                                                          .fontColor = "darkGrey"});
        } else {
            t = core::widget::Text::create(piece.text, {.fontSize = core::widget::Text::numberText(fontSize),
                                                        .fontColor = "darkGrey"});
            if (piece.bold) t->addBorder("black");
        }
        // An empty piece counts as zero wide and so adds only its word gap.
        const double w = piece.text.empty() ? 0 : t->contentWidth();
        // A piece that would cross the right edge starts a new row, lowered by that piece's own
        // height.
        if (px + w > width()) {
            py += t->contentHeight();
            px = 0;
        }
        t->x = px;
        t->y = py;
        block.insert(t);
        placed.push_back({piece, numeral, px, py, w});
        // A piece 40 wide moves the next one by 45 at a word end, but by 37 inside a word, where
        // the pieces are drawn together.
        px += piece.wordEnd ? w + WORD_GAP : w - PIECE_OVERLAP;
    }
    const auto b = block.childrenBounds();
    // Subtracting the minimum makes the visible bounds centred, not the block's origin. With width
    // 200 and bounds from 4 to 104, x is 50 - 4 = 46, so the left edge lands at 50.
    block.x = (width() - b.width()) / 2 - b.xMin;
    block.y = (height() - b.height()) / 2 - b.yMin;
    invalidate();
}

}  // namespace game::view::element::text
