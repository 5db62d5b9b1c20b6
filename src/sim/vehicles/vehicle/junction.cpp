/*
 * Decides which vehicles may cross a junction at the same time. Each side has a mask with one
 * nibble per stage and one bit per way in it; a set bit means the way is free. enter, leave and
 * requeue change the queue, and claim closes the ways that conflict with a vehicle's own. A closed
 * bit does not tell who closed it, so a departure cannot undo a single claim: regrant reopens the
 * masks through reset and lets the queue claim again, head first.
 */
#include "sim/vehicles/vehicle/junction.hpp"

#include <algorithm>

#include "sim/vehicles/vehicle/slots.hpp"

namespace sim::vehicles::vehicle::junction {

namespace lane = slots::lane;

namespace {

// The same-side mask of classes 0 and 1, by way and stage.
constexpr std::uint16_t SAME01[4][4] = {{0xEEEF, 0xEEF0, 0xEF00, 0xF000},
                                        {0xEEEF, 0xEEF3, 0xEF33, 0xF333},
                                        {0x000F, 0x00F3, 0x0F33, 0xF333},
                                        {0x0000, 0x0000, 0x0000, 0x0000}};
// By class and way: same side (classes 2 and 3), next, opposite, previous, grant.
constexpr std::uint16_t TABLE[4][4][5] = {
    {{0, 0x1111, 0x3333, 0xFFFF, 1}, {0, 0x1111, 0x3333, 0x0000, 1}, {0, 0x1111, 0x0000, 0x0000, 1},
     {0, 0xEEEE, 0xDDDD, 0x3333, 0}},
    {{0, 0xFFF1, 0x3333, 0xFFFF, 1}, {0, 0xFFF1, 0x3333, 0xFFF0, 1}, {0, 0xFFF1, 0x0000, 0xFFF0, 1},
     {0, 0xFFF0, 0x0000, 0xFFF0, 0}},
    {{0xFFFF, 0x1111, 0xFFF3, 0xFFFF, 1}, {0xFFFF, 0x1111, 0xFFF3, 0x0000, 1}, {0xFFFF, 0x1111, 0xFFF0, 0x0000, 1},
     {0xFFF0, 0x0000, 0xFFF0, 0x0000, 0}},
    {{0xFFFF, 0xFFF1, 0xFFF3, 0xFFFF, 1}, {0xFFFF, 0xFFF1, 0xFFF3, 0xFFF0, 1}, {0xFFFF, 0xFFF1, 0xFFF0, 0xFFF0, 1},
     {0xFFF0, 0xFFF0, 0xFFF0, 0xFFF0, 0}}};

// The way's bit of its side's mask, in the stage's nibble.
bool way_free(const Junction& j, std::uint32_t w, std::uint32_t shift) {
  return ((j.masks[lane::side(w)] >> shift) >> lane::way(w) & 1) != 0;
}

// Uses the second nibble for classes 0 and 1 past stage 0, otherwise the first. Callers pick the
// nibble by stage alone, so a claim can still be refused after their own test passed.
bool claim_test(const Junction& j, std::uint8_t cls, std::uint32_t w) {
  return way_free(j, w, (cls <= 1 && lane::stage(w) != 0) ? 4 : 0);
}

void remove_all(std::vector<ObjId>& q, ObjId v) { q.erase(std::remove(q.begin(), q.end(), v), q.end()); }

}  // namespace

// Only classes 0 and 1 depend on the stage, and only for their own side. Class 0, stage 0, way 0
// gives 0xEEEF, 0x1111, 0x3333 and 0xFFFF with a grant; way 3 never grants.
Conflict conflict(std::uint8_t cls, std::uint8_t stage, std::uint8_t way) {
  const auto& e = TABLE[cls & 3][way & 3];
  Conflict c;
  c.masks = {cls <= 1 ? SAME01[way & 3][stage & 3] : e[0], e[1], e[2], e[3]};
  c.grant = static_cast<std::uint8_t>(e[4]);
  return c;
}

std::optional<std::uint8_t> junction_class(std::uint8_t kind, std::uint32_t side) {
  const bool even = (side & 1) == 0;
  if (kind == 0) return 0;
  // Kinds 1 to 3 and 4 to 6 are the same junction turned by one side: kind 2 from side 0 and kind
  // 5 from side 1 both give class 1.
  if (kind <= 3) return even ? 1 : 2;
  if (kind <= 6) return even ? 2 : 1;
  if (kind <= 15) return 3;
  return std::nullopt;
}

// A refused claim leaves both the masks and the lane word as they were.
void claim_with(Junction& j, std::uint8_t cls, std::uint32_t& w) {
  if (!claim_test(j, cls, w)) return;
  const Conflict c = conflict(cls, static_cast<std::uint8_t>(lane::stage(w)), static_cast<std::uint8_t>(lane::way(w)));
  const std::uint32_t s = lane::side(w);
  // Same order as the conflict masks: own, next, opposite, previous. Side 1 gives 1, 2, 3, 0.
  const std::uint32_t sides[4] = {s, (s + 1) & 3, s ^ 2, (s + 3) & 3};
  for (std::size_t i = 0; i < 4; ++i) j.masks[sides[i]] &= 0xFFFF0000u | c.masks[i];
  // Way 3 closes ways for the others yet ends without the granted bit.
  w = c.grant ? (w | lane::GRANTED) : (w & ~lane::GRANTED);
}

void claim(Junction& j, std::uint32_t& w) {
  if (auto cls = junction_class(j.kind, lane::side(w))) claim_with(j, *cls, w);
}

void reset(Junction& j, LaneBits& lanes) {
  std::uint32_t even, odd;
  if (j.kind == 0) even = odd = 0xFFFF;
  else if (j.kind <= 3) even = 0xFFFF, odd = 0x000F;
  else if (j.kind <= 6) even = 0x000F, odd = 0xFFFF;
  else if (j.kind <= 15) even = odd = 0x000F;
  else return;
  // OR only opens ways. On sides given 0x000F the upper nibbles keep what they had.
  for (std::size_t s = 0; s < 4; ++s) j.masks[s] |= (s & 1) ? odd : even;
  if (j.queue.empty()) return;
  // The head claims on freshly opened masks, before anyone else can close its way.
  std::uint32_t w = lanes.get(j.queue[0]);
  claim(j, w);
  lanes.set(j.queue[0], w);
}

// Lets the vehicles behind the head claim in queue order and gathers those with a free way right
// behind it. With A, B, C, D where only C and D fit, the queue becomes A, C, B, D and then A, C,
// D, B. The insert is never past i, so no vehicle is skipped or seen twice.
void regrant(Junction& j, LaneBits& lanes) {
  reset(j, lanes);
  const std::size_t n = j.queue.size();
  std::size_t moved = 0;
  for (std::size_t i = 1; i < n; ++i) {
    const ObjId v = j.queue[i];
    std::uint32_t w = lanes.get(v);
    if (!way_free(j, w, 4 * lane::stage(w))) continue;
    j.queue.erase(j.queue.begin() + static_cast<std::ptrdiff_t>(i));
    j.queue.insert(j.queue.begin() + static_cast<std::ptrdiff_t>(1 + moved), v);
    ++moved;
    claim(j, w);
    lanes.set(v, w);
  }
}

bool enter(Junction& j, ObjId v, LaneBits& lanes) {
  const std::uint32_t w = lanes.get(v);
  if (w & lane::QUEUED) {
    // A repeated announcement changes nothing unless the vehicle heads the queue without a grant.
    if (!j.queue.empty() && j.queue[0] == v && !(w & lane::GRANTED)) regrant(j, lanes);
  } else {
    std::uint32_t nw = (w & ~lane::GRANTED) | lane::QUEUED;
    if (j.queue.empty()) {
      j.queue.push_back(v);
      // The word must be stored before reset, which reads the head's word back through lanes.
      lanes.set(v, nw);
      reset(j, lanes);
    } else if (way_free(j, nw, 4 * lane::stage(nw))) {
      // Fits beside the vehicles already crossing, so it claims on the masks as they are, without
      // a reset that would reopen their closed ways.
      j.queue.insert(j.queue.begin(), v);
      claim(j, nw);
      lanes.set(v, nw);
    } else {
      j.queue.push_back(v);
      lanes.set(v, nw);
    }
  }
  // Read again, because the claim may have been refused or may have run inside regrant.
  return (lanes.get(v) & lane::GRANTED) != 0;
}

void leave(Junction& j, ObjId v, LaneBits& lanes) {
  if (j.queue.empty()) return;
  const std::uint32_t w = lanes.get(v);
  if (!(w & lane::QUEUED)) return;
  // Taken out before regrant, so the vehicle cannot claim again. Its granted bit stays until the
  // next enter clears it.
  remove_all(j.queue, v);
  lanes.set(v, w & ~lane::QUEUED);
  regrant(j, lanes);
}

// Sends a vehicle to the back without touching its lane word first. If it is alone it becomes the
// head again and claims at once.
void requeue(Junction& j, ObjId v, LaneBits& lanes) {
  remove_all(j.queue, v);
  j.queue.push_back(v);
  regrant(j, lanes);
}

}  // namespace sim::vehicles::vehicle::junction
