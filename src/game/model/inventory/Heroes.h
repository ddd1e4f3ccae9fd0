#pragma once
// The owned heroes.
#include <cstdint>
#include <memory>

#include <nlohmann/json.hpp>

#include "core/ObservableArray.h"
#include "core/application/Model.h"
#include "game/model/Hero.h"

namespace game::model::inventory {

class Heroes : public core::application::Model {
public:
    using HeroPtr = std::shared_ptr<Hero>;

    core::ObservableArray<HeroPtr> list;

    // The list becomes one hero per entry of the record's `heroes`, in record order.
    void init(const nlohmann::json& record);
    HeroPtr addHero(const nlohmann::json& heroData);
    // The hero whose id equals the value converted to a number; null when none.
    HeroPtr getHeroById(const nlohmann::json& id) const;
    HeroPtr getHeroById(std::int64_t id) const;
};

}  // namespace game::model::inventory
