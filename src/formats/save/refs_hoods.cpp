/*
 * Reads the references of gang persons and goal-tree nodes, each reader taking the parsed record
 * of the same object to learn list lengths and kinds. The readers build on one another: a hood
 * starts with a hood base, a gangster with a hood, and a lieutenant with a gangster, so a change
 * to an inner reader moves the bytes of all that contain it.
 */
#include "formats/save/refs_hoods.hpp"

#include "base/text.hpp"

namespace formats::save::refs {

namespace person = objects::person;

Result<HoodBaseRefs> hood_base(Cur& c, const person::HoodBase& rec) {
  HoodBaseRefs r;
  TRY(r.civ, civ(c, rec.base));
  TRY(r.routes, routes(c, rec.routes));
  TRY(r.gang, opt(c));
  TRY(r.f_78, opt(c));
  TRY(r.f_a4, opt(c));
  return r;
}

Result<HoodRefs> hood(Cur& c, const person::Hood& rec) {
  HoodRefs r;
  TRY(r.base, hood_base(c, rec.base));
  TRY(r.f_bc, opt(c));
  TRY(r.f_c0, opt(c));
  return r;
}

Result<TreeNodeRefs> tree_node(Cur& c, const person::TreeNode& rec) {
  TreeNodeRefs r;
  TRY(r.f_10, opt(c));
  // Children stand between the node's own fields: for a root with children A and B the order is
  // root f_10, all of A, all of B, then root ids_20.
  TRY(r.children, objects::nested(c, [&]() -> Result<std::vector<TreeNodeRefs>> {
        return each(c, rec.children, [](Cur& cc, const person::TreeNode& n) { return tree_node(cc, n); });
      }));
  TRY(r.ids_20, ids(c));
  if (rec.head.kind_word == NODE_KIND_F8) {
    TRY(auto v, opt(c));
    // Assigning v sets the outer optional even when the id is absent, so a stored zero word stays
    // distinct from a node whose kind stores no f_8.
    r.f_8 = v;
  } else if (rec.head.kind_word == NODE_KIND_COURT_CASE && !c.layout().scenario()) {
    TRY(auto v, opt(c));
    r.court_case = v;
  }
  return r;
}

Result<Type1ARefs> t1a(Cur& c, const person::Type1A& rec) {
  Type1ARefs r;
  TRY(r.base, hood_base(c, rec.base));
  TRY(r.routes, routes(c, rec.routes));
  TRY(r.f_f4, opt(c));
  return r;
}

Result<Type1BRefs> t1b(Cur& c, const person::Type1B& rec) {
  Type1BRefs r;
  TRY(r.base, hood_base(c, rec.base));
  TRY(r.ids_ac, ids(c));
  TRY(r.items, opts(c, rec.items.size()));
  // These ids have no presence words, unlike the items before them: three pairs take 12 bytes, and
  // a zero is kept as an id.
  TRY(r.pairs, c.u32s(rec.pairs.size()));
  TRY(r.routes, routes(c, rec.routes));
  return r;
}

Result<Type1CRefs> t1c(Cur& c, const person::Type1C& rec) {
  Type1CRefs r;
  TRY(r.base, hood(c, rec.base));
  TRY(r.hoods, each(c, rec.hoods, [](Cur& cc, const person::Hood& h) { return hood(cc, h); }));
  TRY(r.f_154, opt(c));
  TRY(r.routes, routes(c, rec.routes));
  return r;
}

Result<Type1FRefs> t1f(Cur& c, const person::Type1F& rec) {
  Type1FRefs r;
  TRY(r.base, t1c(c, rec.base));
  // With all ids absent, a plan here takes 12 bytes, three presence words, against 8 in the second
  // list, which has no head.
  for (std::size_t i = 0; i < rec.plans_a.size(); ++i) {
    PlanRefs p;
    TRY(auto head, opt(c));
    p.head = head;
    TRY(p.f_58, opt(c));
    TRY(p.f_6c, opt(c));
    r.plans_a.push_back(p);
  }
  for (std::size_t i = 0; i < rec.plans_b.size(); ++i) {
    PlanRefs p;
    TRY(p.f_58, opt(c));
    TRY(p.f_6c, opt(c));
    r.plans_b.push_back(p);
  }
  for (std::size_t i = 0; i < rec.slots.size(); ++i) {
    SlotPairRefs s;
    TRY(s.first, opt(c));
    TRY(s.second, opt(c));
    r.slots.push_back(s);
  }
  auto hood_of = [](Cur& cc, const person::Hood& h) { return hood(cc, h); };
  TRY(r.hoods_a, each(c, rec.hoods_a, hood_of));
  TRY(r.hoods_b, each(c, rec.hoods_b, hood_of));
  TRY(r.type1c, each(c, rec.type1c, [](Cur& cc, const person::Type1C& g) { return t1c(cc, g); }));
  TRY(r.vehicles, vehicles(c, rec.vehicles.size()));
  return r;
}

Result<Type19Refs> t19(Cur& c, const person::Type19& rec) {
  Type19Refs r;
  TRY(r.civ, civ(c, rec.base));
  if (c.layout().scenario()) {
    // No presence word stands before the id in this layout, so f_70 is set even for 0; in the
    // other layout a zero word means absent.
    TRY(auto id, c.u32());
    r.f_70 = id;
  } else {
    TRY(r.f_70, opt(c));
  }
  return r;
}

// Picks the reader from the kind held by the parsed record, since the chunk has no kind tag. The
// result holds the matching alternative, which keeps kind() equal to the person's kind. The last
// branch takes the one type left, the lieutenant.
Result<AnyHoodRefs> any_hood(Cur& c, const person::AnyHood& rec) {
  return std::visit(
      [&](const auto& box) -> Result<AnyHoodRefs> {
        using T = std::decay_t<decltype(*box)>;
        if constexpr (std::is_same_v<T, person::Type1A>) {
          TRY(auto r, t1a(c, *box));
          return AnyHoodRefs(std::move(r));
        } else if constexpr (std::is_same_v<T, person::Type1B>) {
          TRY(auto r, t1b(c, *box));
          return AnyHoodRefs(std::move(r));
        } else if constexpr (std::is_same_v<T, person::Type1C>) {
          TRY(auto r, t1c(c, *box));
          return AnyHoodRefs(std::move(r));
        } else if constexpr (std::is_same_v<T, person::Hood>) {
          TRY(auto r, hood(c, *box));
          return AnyHoodRefs(std::move(r));
        } else {
          TRY(auto r, t1f(c, *box));
          return AnyHoodRefs(std::move(r));
        }
      },
      rec.v);
}

}  // namespace formats::save::refs

namespace formats::save::objects {

void Codec<refs::AnyHoodRefs>::debug(const refs::AnyHoodRefs& h, std::string& out) {
  // Indexed by the variant's position, so the order must follow its alternatives: a plain hood is
  // at index 3 and prints as T1D.
  static constexpr std::string_view NAMES[] = {"T1A", "T1B", "T1C", "T1D", "T1F"};
  detail::tuple_debug(out, NAMES[h.v.index()], [&] { std::visit([&](const auto& b) { debug_to(*b, out); }, h.v); });
}

}  // namespace formats::save::objects
