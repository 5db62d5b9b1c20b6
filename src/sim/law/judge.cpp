#include "sim/law/judge.hpp"

#include "base/fatal.hpp"

namespace sim::law::judge {

CourtStart court_person_init(world::assets::KitWorld&, std::uint8_t, const CourtParams&, core::rng::GameRng&) {
  base::not_built("sim::law::judge::court_person_init");
}

formats::save::objects::person::Civilian court_civilian(const formats::save::objects::person::Civilian&,
                                                        const CourtStart&, std::uint8_t, std::uint8_t,
                                                        std::uint16_t&, const formats::save::objects::Pos&, bool) {
  base::not_built("sim::law::judge::court_civilian");
}

}  // namespace sim::law::judge
