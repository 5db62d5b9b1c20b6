#pragma once
// Synthetic saved games: a programmatic save of any gang count and city
// size with every record kind present, for tests and the fuzz corpus.
#include <cstdint>
#include <functional>
#include <vector>

#include "formats/error.hpp"
#include "formats/save/objects/object_chunks.hpp"
#include "formats/save/save.hpp"

namespace synth {

struct SaveSpec {
  std::size_t gangs = 4;       // 2 to 8
  std::uint32_t width = 8;     // city blocks across
  std::uint32_t height = 6;    // city blocks down
  bool save_layout = true;     // false: the scenario layout
  std::uint32_t seed = 1;      // varies the field values
  // Adds one unresolvable id per lookup kind and objects that share a game
  // id (written back in another form by the save-out).
  bool loose_refs = false;
  // The gangs as a new game leaves them: their start cash, and their views
  // of each other (every gang a player's, as the save stores no computer
  // slots). The save is then in the form a save writes.
  bool started = false;
};

// The goal tree a gang is made with: a root of the winning goal (kind 49,
// node number 1), counted and marked present.
void new_gang_tree(formats::save::objects::person::Gang& gang);

// A gang's three area grids, empty, for a city of w by h blocks: grid_a
// and grid_b one cell per block, grid_c one per tile.
void gang_grids(formats::save::objects::person::Gang& gang, std::uint32_t w, std::uint32_t h);

// The start cash of every synthetic gang: a year of the wages of the full
// city's human gangs.
inline constexpr std::uint32_t START_CASH = 100000;

// The smallest large city: its gangs' grids are widened after a load.
inline SaveSpec large_city_spec() { return SaveSpec{4, 41, 33, true, 5, false}; }

// Object chunks holding at least one record of every kind, for that many gangs.
formats::save::objects::chunks::Objects make_objects(std::size_t gangs, bool save_layout);

// A whole save; its reference lists are shaped to its objects, every object
// has a game id of its own and the references name objects of the kinds
// they expect, so that a load resolves them. `edit` changes the records
// before they are given ids and links,
// and before the gangs are started.
formats::Result<formats::save::Save> make_save(const SaveSpec& spec,
                                               const std::function<void(formats::save::Save&)>& edit = {});
// The city and objects of make_save changed by `edit` before the reference
// lists are shaped (under the SaveSpec's gang count). The records stay as the
// edit leaves them: no ids, links, street furniture or police move are
// added, and the reference lists are shaped only.
formats::Result<formats::save::Save> make_save_with(const SaveSpec& spec,
                                                    const std::function<void(formats::save::Save&)>& edit);

// The packed file of make_save(spec).
formats::Result<std::vector<std::uint8_t>> save_bytes(const SaveSpec& spec);

}  // namespace synth
