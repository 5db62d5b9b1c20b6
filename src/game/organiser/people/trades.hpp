#pragma once
// What the resources page's buttons and drops do: give, return, buy and
// sell weapons and vehicles of the shown holder, and the market's pending
// item.
#include <cstddef>
#include <cstdint>

namespace game::session {
struct Session;
}
namespace game::organiser {
struct Organiser;
}

namespace game::organiser::people {

// Trade codes: bit 2 a vehicle, bit 1 the market, bit 0 towards the gang.
enum TradeCode : std::uint8_t {
  GiveWeapon, ReturnWeapon, BuyWeapon, SellWeapon, GiveVehicle, ReturnVehicle, BuyVehicle, SellVehicle
};

// A clicked `Btn::Res` (its variant and value); nothing without a holder.
void res_act(Organiser& o, session::Session& s, std::int64_t kind, std::int64_t value);
// One trade of `kind` for the shown holder, written to the message line;
// nothing without a holder, a gang, or for a kind beyond its table.
void res_do(Organiser& o, session::Session& s, std::uint8_t code, std::size_t kind);

}  // namespace game::organiser::people
