#pragma once
// The corrections of the played game's faults that the simulation's modules
// apply themselves, one flag per fault id; a flag that is off follows the
// played game. The session fills the record from the fault catalogue and
// the world carries it to the code that reads it.
#include <array>
#include <cstddef>
#include <string_view>

namespace sim::core {

struct Faults {
  bool qz4 = false;   // building construction: dock cover
  bool qz5 = false;   // building construction: inner position
  bool gl4 = false;   // the week's election race
  bool ga26 = false;  // computer gangs' turn: the city's height
  bool ga27 = false;  // a lieutenant's week: the leader pick
  bool gm3 = false;   // goal engine: line of sight
  bool gm2 = false;   // route search
  bool qz7 = false;   // people riding in cars
  bool gz1 = false;   // captives' week
  bool qz1 = false;   // succession: the breakaway's cars
  bool qz9 = false;   // succession: the successor's plans
  bool qz10 = false;  // police week: the FBI's leaders
  bool qz11 = false;  // per-tile people lists after a death
  bool gl5 = false;   // lawyers' orders: the official's answer
  bool qz12 = false;  // removal of buildings
  bool qz13 = false;  // election vote shares
  bool nc1 = false;   // new city: core sites
  bool nc2 = false;   // new city: the FBI head's fear
  bool gw10 = false;  // lieutenants' weekly takings
  bool gl6 = false;   // gangs' weekly update: payroll
  bool gp8 = false;   // crime events: rackets
  bool gw12 = false;  // roster actions
  bool gz3 = false;   // writing the world back into save records

  // Sets the flag of fault `id`; false when no flag has that id.
  bool set(std::string_view id, bool on);
  // Whether the flag of `id` is on; false for an id without a flag.
  bool on(std::string_view id) const;
  bool operator==(const Faults&) const = default;
};

// A flag of a record of fault corrections and the fault id that sets it.
template <class Record>
struct FlagOf {
  std::string_view id;
  bool Record::* flag;
};
using FaultFlag = FlagOf<Faults>;

// Each flag with its fault id, in the catalogue's order of setting.
inline constexpr std::array<FaultFlag, 23> FAULT_FLAGS = {{
    {"QZ4", &Faults::qz4},   {"QZ5", &Faults::qz5},   {"GL4", &Faults::gl4},   {"GA26", &Faults::ga26},
    {"GA27", &Faults::ga27}, {"GM3", &Faults::gm3},   {"GM2", &Faults::gm2},   {"QZ7", &Faults::qz7},
    {"GZ1", &Faults::gz1},   {"QZ1", &Faults::qz1},   {"QZ9", &Faults::qz9},   {"QZ10", &Faults::qz10},
    {"QZ11", &Faults::qz11}, {"GL5", &Faults::gl5},   {"QZ12", &Faults::qz12}, {"QZ13", &Faults::qz13},
    {"NC1", &Faults::nc1},   {"NC2", &Faults::nc2},   {"GW10", &Faults::gw10}, {"GL6", &Faults::gl6},
    {"GP8", &Faults::gp8},   {"GW12", &Faults::gw12}, {"GZ3", &Faults::gz3},
}};

// Sets the flag of `id` in the record; false when the table has no such id.
template <class Record, std::size_t N>
bool set_flag(Record& r, const std::array<FlagOf<Record>, N>& table, std::string_view id, bool on) {
  for (const FlagOf<Record>& f : table)
    if (f.id == id) {
      r.*f.flag = on;
      return true;
    }
  return false;
}

// Whether the flag of `id` is on; false for an id the table lacks.
template <class Record, std::size_t N>
bool flag_on(const Record& r, const std::array<FlagOf<Record>, N>& table, std::string_view id) {
  for (const FlagOf<Record>& f : table)
    if (f.id == id) return r.*f.flag;
  return false;
}

inline bool Faults::set(std::string_view id, bool on) { return set_flag(*this, FAULT_FLAGS, id, on); }
inline bool Faults::on(std::string_view id) const { return flag_on(*this, FAULT_FLAGS, id); }

}  // namespace sim::core
