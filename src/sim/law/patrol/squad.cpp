#include "sim/law/patrol/squad.hpp"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "sim/law/patrol/boss.hpp"
#include "sim/law/patrol/officer/officer.hpp"
#include "sim/people/kept_copies.hpp"
#include "sim/people/services.hpp"
#include "sim/law/lod.hpp"
#include "sim/world/life_state.hpp"
#include "sim/world/probes.hpp"
#include "sim/world/world.hpp"

namespace sim::law::patrol::squad {

namespace {

using world::object::ObjId;

constexpr std::uint8_t GRAVEYARD = 11;

struct PassEntry {
  std::string_view list;
  ObjId owner;
  std::uint32_t tag;
};

struct PassList {
  std::array<PassEntry, 6> entries{};
  std::size_t size = 0;
  std::span<const PassEntry> all() const { return std::span(entries).first(size); }
};

PassList pass_list(const world::World& w) {
  static constexpr std::array<std::string_view, 5> NAMES = {world::link_names::TYPE12_0, world::link_names::TYPE12_1, world::link_names::TYPE12_2, world::link_names::TYPE12_3,
                                                            world::link_names::TYPE12_4};
  PassList out;
  if (w.lists.police)
    for (std::size_t k = 0; k < NAMES.size(); ++k) out.entries[out.size++] = {NAMES[k], *w.lists.police, POLICE_TAGS[k]};
  if (w.lists.fbi) out.entries[out.size++] = {world::link_names::TYPE14, *w.lists.fbi, FBI_TAG};
  return out;
}

// The list, none when the owner has no list of that name (the names are
// mostly the same static text, so the address answers first).
std::optional<std::span<const ObjId>> find_list(const world::World& w, ObjId owner, std::string_view name) {
  for (const auto& c : w.obj(owner).children)
    if (c.field.size() == name.size() && (c.field.data() == name.data() || c.field == name))
      return std::span<const ObjId>(c.ids);
  return std::nullopt;
}

// A person whose life state is 2.
bool fallen(const world::object::Object& o) { return world::is_person_class(o.cls) && o.data.life_state() == world::life::DEAD; }

// What tells that an object's lists are the ones found before: its write
// stamp and where its record lies.
struct OwnerMark {
  std::uint64_t stamp = 0;
  const world::object::Object* at = nullptr;
  static OwnerMark of(const world::World& w, ObjId owner) { return {w.objects.stamp(owner), w.objects.get(owner)}; }
  bool operator==(const OwnerMark&) const = default;
};

// A list as last found.
struct PassScratch {
  std::vector<ObjId> seen;
};

void check_id(const world::World& w, ObjId id) {
  if (id >= w.objects.size())
    base::fatal(base::cat("police pass: object ", id, " lies outside the object table of ", w.objects.size()));
}

void remove_member(world::World& w, ObjId boss, ObjId member) {
  for (auto& c : w.obj_mut(boss).children)
    if (c.field == world::link_names::MEMBERS) std::erase(c.ids, member);
  w.list_add_unique(GRAVEYARD, member);
}

// A copy of a squad's member list for its step, its storage kept between
// ticks; one per nested squad step.
class MemberCopy {
 public:
  MemberCopy() : list(take()) {}
  ~MemberCopy() { --depth(); }
  MemberCopy(const MemberCopy&) = delete;
  MemberCopy& operator=(const MemberCopy&) = delete;

  std::vector<ObjId>& list;

 private:
  static std::vector<std::unique_ptr<std::vector<ObjId>>>& kept() {
    // Scratch kept between calls to save allocations; holds no answer.
    thread_local std::vector<std::unique_ptr<std::vector<ObjId>>> lists;
    return lists;
  }
  static std::size_t& depth() {
    // Scratch: which kept list the next nested step takes; holds no answer.
    thread_local std::size_t d = 0;
    return d;
  }
  static std::vector<ObjId>& take() {
    auto& lists = kept();
    if (lists.size() <= depth()) lists.push_back(std::make_unique<std::vector<ObjId>>());
    return *lists[depth()++];
  }
};

}  // namespace

void boss_tick(world::World& w, people::PeopleRun& run, std::uint8_t& scratch, std::uint32_t options, ObjId boss) {
  if (w.is_dead(boss)) return;
  world::Person* p = people::kept::take(w, boss);
  if (!p) return;
  if (run.flags) p->flags64 |= run.flags->bits(boss);
  bool squad_steps = true;
  boss_step(*p, w, run, scratch, options, squad_steps);
  const std::uint64_t back = people::kept::store(w, run, *p);
  const bool steps = (p->flags64 & SQUAD_STEPS) != 0;
  people::kept::give(boss, *p, back);
  if (steps && squad_steps) squad_tick(w, run, scratch, boss, options);
}

void police_fbi_tick_lod(world::World& w, people::PeopleRun& run, std::uint32_t options, sim::law::lod::Lod* lod) {
  const PassList entries = pass_list(w);
  std::uint8_t scratch = 0;
  PassScratch kept;
  for (std::size_t k = 0; k < entries.size; ++k) {
    const PassEntry& e = entries.entries[k];
    std::size_t i = 0;
    // Found again after each step, which may change the lists; a list whose
    // owner nobody wrote since is the same list, and so is one that holds
    // the same ids as when it was last found.
    auto list = find_list(w, e.owner, e.list);
    OwnerMark mark = OwnerMark::of(w, e.owner);
    if (list) kept.seen.assign(list->begin(), list->end());
    for (;;) {
      if (!list || i >= list->size()) break;
      const ObjId b = (*list)[i];
      check_id(w, b);
      std::optional<std::uint8_t> old_speed;
      const bool thinned = lod && lod->stride >= 2;
      if (thinned) {
        const auto step = lod->police(w, b);
        if (step.kind == sim::law::lod::Step::Skip) {
          ++i;
          continue;
        }
        if (step.kind == sim::law::lod::Step::Speed) {
          old_speed = w.speed;
          w.speed = step.speed;
        }
      }
      world::probes::mark_obj(e.tag, w, b);
      boss_tick(w, run, scratch, options, b);
      if (old_speed) w.speed = *old_speed;
      if (thinned) lod->note_police(w, b);
      bool same = mark == OwnerMark::of(w, e.owner);
      std::optional<std::span<const ObjId>> now;
      if (!same) {
        now = find_list(w, e.owner, e.list);
        if (!now) break;
        same = std::ranges::equal(*now, kept.seen);
        if (same) {
          list = now;
          mark = OwnerMark::of(w, e.owner);
        }
      }
      // In an unchanged list the boss just stepped stands at i. (His first
      // place would lie before i for an id the list holds twice, and the
      // pass would never end.)
      if (same) {
        ++i;
        continue;
      }
      // The pass goes on after b's place in the list as it is now: i when b
      // still stands there, else his first place.
      if (i >= now->size() || (*now)[i] != b) {
        const auto it = std::find(now->begin(), now->end(), b);
        if (it == now->end()) break;
        i = static_cast<std::size_t>(it - now->begin());
      }
      ++i;
      list = now;
      mark = OwnerMark::of(w, e.owner);
      kept.seen.assign(list->begin(), list->end());
    }
  }
}

void police_fbi_tick(world::World& w, people::PeopleRun& run, std::uint32_t options) {
  police_fbi_tick_lod(w, run, options, nullptr);
}

namespace {

// The squad's cursor; most steps leave none, and then no search runs.
std::optional<std::optional<ObjId>> take_cursor(people::PeopleRun& run, ObjId boss) {
  if (run.squad_cursors.empty()) return std::nullopt;
  return people::squad_cursor_take(run, boss);
}

}  // namespace

void squad_tick(world::World& w, people::PeopleRun& run, std::uint8_t& scratch, ObjId boss, std::uint32_t options) {
  take_cursor(run, boss);
  MemberCopy copy;
  std::vector<ObjId>& m = copy.list;
  const auto listed = w.obj(boss).child_list(world::link_names::MEMBERS);
  m.assign(listed.begin(), listed.end());
  for (std::size_t i = 0; i < m.size(); ++i) {
    const ObjId x = m[i];
    check_id(w, x);
    const bool dead = w.is_dead(x);
    if (!dead && fallen(w.objects[x])) {
      remove_member(w, boss, x);
      continue;
    }
    world::probes::trace_obj(w, x);
    if (!dead) officer::tick(w, run, scratch, x, options);
    world::probes::trace_obj(w, boss);
    if (run.squad_cursors.empty()) continue;
    const auto cursor = people::squad_cursor_take(run, boss);
    if (!cursor || (options & OPT_NO_CURSOR) != 0) continue;
    if (!*cursor) return;
    const auto now = members(w, boss);
    const auto it = std::find(now.begin(), now.end(), **cursor);
    if (it == now.end()) return;
    m.assign(it + 1, now.end());
    i = static_cast<std::size_t>(-1);
  }
}

std::vector<ObjId> members(const world::World& w, ObjId leader) {
  const auto list = w.obj(leader).child_list(world::link_names::MEMBERS);
  return {list.begin(), list.end()};
}

}  // namespace sim::law::patrol::squad
