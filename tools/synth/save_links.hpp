#pragma once
// The links of a synthetic save: a game id of its own for every object that
// carries one, and reference lists that name objects of the kinds their
// fields expect, so that a load resolves every reference.
#include "formats/save/save.hpp"
#include "synth/save.hpp"

namespace synth {

// Record changes that the reference lists are shaped from (before the
// lists are built): under `loose_refs`, a court-case goal node.
void shape_for_links(formats::save::objects::chunks::Objects& o, const SaveSpec& spec);

// Gives the objects their game ids and points the shaped reference lists at
// them. With `loose_refs`, adds one unresolvable id per lookup kind and two
// pairs of objects sharing a game id.
void link_save(formats::save::Save& s, const SaveSpec& spec);

// Ids that link_save gives under `loose_refs`.
inline constexpr std::uint32_t UNKNOWN_ID = 0x7FFF0001;    // held by no object
inline constexpr std::uint32_t CHUNK20_ID = 0x7FFF0002;    // a marker id
inline constexpr std::uint32_t COURT_CASE_ID = 0x7FFF0003; // a court case
inline constexpr std::uint32_t IGNORED_ID = 0x7FFF0004;    // a goal node's kept word
inline constexpr std::uint32_t SHARED_LARGE_ID = 0x1FFFFF; // an informer's and an actor's id

}  // namespace synth
