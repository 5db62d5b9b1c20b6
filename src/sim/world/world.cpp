/*
 * Keeps a gang's links in step with its goal tree, and holds smaller parts of the world: the
 * plan-id split, place maps and lieutenant flags. Links name tree nodes by their pre-order number,
 * so store_tree, which swaps in a new tree, first copies the old payloads, then has
 * renumber_tree_links move the surviving links, and only then walks the new nodes to add or
 * replace links. The two tag functions read those links back as numbers.
 */
#include "sim/world/world.hpp"

#include <algorithm>
#include <string_view>

#include "base/debug_form.hpp"
#include "base/fatal.hpp"
#include "base/text.hpp"
#include "sim/world/tree_links.hpp"
#include "sim/world/person_links.hpp"

namespace sim::world {

using object::Class;
using object::Link;
using object::Null;
using object::Ref;
using object::To;
using object::Unresolved;

World::World(object_store::ObjectStore store) : objects(std::move(store)) {}
World::World(const World&) = default;
World::World(World&&) = default;
World& World::operator=(const World&) = default;
World& World::operator=(World&&) = default;
World::~World() = default;

namespace {

constexpr std::string_view TREE_PREFIX = link_names::TREE_NODE_PREFIX;
constexpr std::string_view NODE_8 = link_names::TREE_NODE_AT_8;
constexpr std::string_view NODE_C = link_names::TREE_NODE_AT_C;
constexpr std::uint8_t KIND_BRIBE = 36;
constexpr std::uint8_t KIND_COURT_CASE = 40;

bool is_tree_link(const Link& l) { return l.field.starts_with(TREE_PREFIX); }

// Takes the first match in link order, so a second link with the same field and node is not seen;
// null when there is none.
const Link* first_at(const object::Object& o, std::string_view field, std::uint32_t node) {
  for (const auto& l : o.links)
    if (l.field == field && l.at[0] == node) return &l;
  return nullptr;
}

}  // namespace

// ---- plan-id copies --------------------------------------------------------

namespace {
// Both halves keep the order of `lts`, so that split_of can compare them as whole vectors.
DeadPlanIds::Split split_walk(const std::vector<std::uint32_t>& lts, const DeadPlanIds& d, const id_set::IdSet& dead) {
  DeadPlanIds::Split s;
  for (std::uint32_t i : lts) (d.unwritten(i, dead) ? s.unwritten : s.written).push_back(i);
  return s;
}
}  // namespace

// The stored split is reused while the store's t1f version stands; `dead` is then read only in
// verify mode, which stops the program on a difference.
DeadPlanIds::Split& DeadPlanIds::split_of(object_store::ObjectStore& objects, const id_set::IdSet& dead) {
  const std::vector<std::uint32_t>& lts = objects.t1f_indices();
  if (split.version != objects.t1f_version()) {
    split = split_walk(lts, *this, dead);
    // The assignment above replaced the version as well, so it is set afterwards.
    split.version = objects.t1f_version();
  } else if (idx_verify()) {
    const Split full = split_walk(lts, *this, dead);
    if (full.written != split.written || full.unwritten != split.unwritten)
      base::fatal(base::cat("assertion `left == right` failed: the plan-id split differs from the full walk\n  left: ",
                            base::debug_list(split.written), " / ", base::debug_list(split.unwritten),
                            "\n right: ", base::debug_list(full.written), " / ", base::debug_list(full.unwritten)));
  }
  return split;
}

// ---- maps ------------------------------------------------------------------

map::Map World::place_map() const { return map::Map::from_world(*this); }

std::shared_ptr<const map::Map> World::place_map_shared() const {
  return map::Map::from_game_shared(game, map_cache, assets ? &assets->record_bytes : nullptr);
}

// ---- gang tree links -------------------------------------------------------

void World::renumber_tree_links(ObjId gang, std::span<const std::optional<std::uint32_t>> continuation) {
  // Each link is mapped once from its old number, so nodes that swap numbers do not collide. With
  // a continuation of {0, none, 1}, a link at node 2 moves to node 1, and links at node 1 or from
  // node 3 up are erased.
  auto& links = obj_mut(gang).links;
  std::erase_if(links, [&](Link& l) {
    if (!is_tree_link(l)) return false;
    if (l.at[0] >= continuation.size() || !continuation[l.at[0]]) return true;
    l.at[0] = *continuation[l.at[0]];
    return false;
  });
}

// `origins[l]` is one more than the old number of the node that new node l continues, or 0 for a
// fresh node. An object without a gang record is left alone.
void World::store_tree(ObjId gang, std::optional<formats::save::objects::person::TreeNode> tree,
                       std::span<const std::uint32_t> origins) {
  const auto* record = obj(gang).data.get<Class::Gang>();
  if (!record) return;

  std::vector<tree_links::Payload> old;
  if (record->tree.root) tree_links::data_bytes(*record->tree.root, old);
  const std::size_t n = old.size();

  // Turns `origins` round into old number to new number. Over three old nodes, {1, 3, 0, 3} gives
  // {0, none, 1}: the first claim on an old node wins, so new node 3 counts as fresh, like new
  // node 2.
  std::vector<std::optional<std::uint32_t>> cont(n);
  for (std::size_t l = 0; l < origins.size(); ++l) {
    std::uint32_t v = origins[l];
    if (v != 0 && v - 1 < n && !cont[v - 1]) cont[v - 1] = static_cast<std::uint32_t>(l);
  }
  // Has to come before the walk, which looks links up by their new numbers.
  renumber_tree_links(gang, cont);

  std::vector<Link> bribe_links;
  std::vector<Link> case_links;
  std::vector<std::uint32_t> case_nodes;  // nodes whose old "+0xC" links go
  if (tree) {
    const auto& cases = game.chunk16.cases;
    auto case_id = [&](std::size_t i) { return static_cast<std::uint32_t>(cases[i].event); };
    auto is_case_id = [&](std::uint32_t id) {
      return std::any_of(cases.begin(), cases.end(), [&](const auto& c) { return static_cast<std::uint32_t>(c.event) == id; });
    };
    const auto& gang_obj = objects[gang];
    std::uint32_t counter = 0;
    tree_links::each_node_mut(*tree, counter, [&](std::uint32_t l, auto& node) {
      std::uint32_t v = l < origins.size() ? origins[l] : 0;
      bool continues = v != 0 && v - 1 < n && cont[v - 1] == l;
      auto& payload = node.head.params;
      switch (tree_links::kind(node)) {
        case KIND_BRIBE:
          if (continues) {
            // The renumbered link still holds the target, so the old word is kept and the one
            // handed in is ignored.
            tree_links::set_word1(payload, tree_links::word1(old[v - 1]));
          } else {
            std::uint32_t w = tree_links::word1(payload);
            // A fresh bribe node hands in an object id; 0 or an id beyond the store becomes a null
            // link. The link then carries the target and the word is zeroed.
            Ref target = w != 0 && w < objects.size() ? Ref(To{w}) : Ref(Null{});
            bribe_links.push_back(Link{NODE_8, {l, 0, 0}, target});
            tree_links::set_word1(payload, 0);
          }
          break;
        case KIND_COURT_CASE: {
          std::uint32_t pos = tree_links::word2(payload);
          bool has_case = pos < cases.size();
          const Link* link = first_at(gang_obj, NODE_C, l);
          const Unresolved* u = link ? link->target.unresolved() : nullptr;
          bool valid = u && is_case_id(u->id);
          // The second word is a position in the case list, while the link holds an event id. With
          // cases 50 and 70 and a link to 70, position 1 keeps the link, position 0 replaces it
          // with one to 50, and position 2 with a null link. Without a link to a listed case, only
          // a position past the end leaves things as they are.
          bool keep = valid ? has_case && u->id == case_id(pos) : !has_case;
          if (keep) {
            if (continues) tree_links::set_word2(payload, tree_links::word2(old[v - 1]));
          } else {
            case_nodes.push_back(l);
            Ref target = has_case ? Ref(Unresolved{case_id(pos), object::Lookup::CourtCase}) : Ref(Null{});
            case_links.push_back(Link{NODE_C, {l, 0, 0}, target});
          }
          break;
        }
        default:
          break;
      }
    });
  }

  auto& o = obj_mut(gang);
  // Old links go before the new ones are added, since both have the same field and node number and
  // the new ones would be erased too.
  std::erase_if(o.links, [&](const Link& l) {
    return l.field == NODE_C && std::find(case_nodes.begin(), case_nodes.end(), l.at[0]) != case_nodes.end();
  });
  o.links.insert(o.links.end(), bribe_links.begin(), bribe_links.end());
  o.links.insert(o.links.end(), case_links.begin(), case_links.end());
  o.data.get<Class::Gang>()->tree.root = std::move(tree);
}

// Gives 0 when the node has no such link or the link names no object.
std::uint32_t World::bribe_node_tag(ObjId gang, std::uint32_t node) const {
  const Link* l = first_at(obj(gang), NODE_8, node);
  return l && l->target.to() ? *l->target.to() : 0;
}

std::uint32_t World::a_case_node_tag(ObjId gang, std::uint32_t node) const {
  const Link* l = first_at(obj(gang), NODE_C, node);
  const Unresolved* u = l ? l->target.unresolved() : nullptr;
  if (!u) return 0xFFFFFFFFu;
  // The position is searched for by event id at each call, so it follows the list when cases move;
  // a case no longer listed gives 0xFFFFFFFF.
  const auto& cases = game.chunk16.cases;
  for (std::size_t i = 0; i < cases.size(); ++i)
    if (static_cast<std::uint32_t>(cases[i].event) == u->id) return static_cast<std::uint32_t>(i);
  return 0xFFFFFFFFu;
}

// ---- lieutenant flags ------------------------------------------------------

bool World::lt_flag(ObjId id, std::uint8_t mask) const {
  // True when at least one bit of `mask` is set; an object without an entry has none.
  auto it = lt_flags.find(id);
  return it != lt_flags.end() && (it->second & mask) != 0;
}

void World::lt_flag_set(ObjId id, std::uint8_t flags) { lt_flags[id] |= flags; }

void World::lt_flags_clear(ObjId id) { lt_flags.erase(id); }

// Passes bit 0 of a hood's `bits_b8` on to its lieutenant as flag 1. The flag is only added here:
// a hood without the bit does not take it away.
void World::lt_flag_from_hood(ObjId id) {
  const auto& o = obj(id);
  const object::rec::Hood* hood = nullptr;
  switch (o.data.cls()) {
    case Class::Gangster:
    case Class::Lieutenant:
    case Class::Hood:
      hood = o.data.part<object::rec::Hood>();
      break;
    default:
      return;
  }
  if (!hood || (hood->bits_b8 & 1) == 0) return;
  auto lt = person_links::lieutenant_link(o);
  if (!lt || !lt->to()) return;
  lt_flag_set(*lt->to(), 1);
}

}  // namespace sim::world
