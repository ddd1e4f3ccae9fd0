/*
 * Builds the animator of place labels from one binding per label, each holding a translated text
 * and a font size. The texts are looked up during create(), so the finished labels keep the
 * wording of that moment.
 */
#include "game/view/component/city/CityLabels.h"

#include "game/model/Translate.h"

namespace game::view::component::city {

std::shared_ptr<CityLabels> CityLabels::create() {
    struct Entry {
        const char* category;
        const char* key;
        double fontSize;
    };
    static const Entry entries[] = {{"cityLabel", "city", 40},        {"cityLabel", "library", 26}, {"cityLabel", "shrines", 26},
                                    {"cityLabel", "mine", 26},        {"buildingName", "0001", 26}, {"cityLabel", "cardUpgrade", 26},
                                    {"cityLabel", "cardDeck", 26}};
    core::animator::DataBinding binding;
    int i = 0;
    // The position in the table sets the binding name: "city" becomes buildingLabel1 and
    // "cardDeck" buildingLabel7. Reordering the entries moves texts to other places.
    for (const auto& e : entries)
        binding["buildingLabel" + std::to_string(++i)] = {{"text", model::translate(e.category, e.key)}, {"fontSize", e.fontSize}};
    auto labels = platform::makeDisplayObject<CityLabels>();
    labels->animator = core::animator::Animator::create(LAYOUT, binding);
    labels->insert(labels->animator);
    return labels;
}

}  // namespace game::view::component::city
