#pragma once
// Mutation of saved games at the record level: a walk over every value of a
// parsed save (formats::save::Save) that may change it, and a mutator that
// changes fields, list lengths, ids and references, city tiles and the
// alternatives of records, keeping the reference lists in step with the
// object lists they describe, so that the project's writer takes the result.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "base/small_vec.hpp"
#include "formats/save/city.hpp"
#include "formats/save/objects/field_types.hpp"
#include "formats/save/refs.hpp"
#include "formats/save/save.hpp"
#include "formats/save/write.hpp"
#include "support.hpp"

#ifdef TOLVANE_LIBFUZZER
#include "chunk_mutator.hpp"
#endif

namespace fuzz::records {

namespace fs = formats::save;
namespace o = formats::save::objects;

// ---- the walk ---------------------------------------------------------------

template <class T>
struct is_list : std::false_type {};
template <class T>
struct is_list<std::vector<T>> : std::true_type {};
template <class T, std::size_t N>
struct is_list<base::SmallVec<T, N>> : std::true_type {};

template <class T>
struct is_fixed : std::false_type {};
template <class T, std::size_t N>
struct is_fixed<o::Fixed<T, N>> : std::true_type {};

template <class T>
struct is_array : std::false_type {};
template <class T, std::size_t N>
struct is_array<std::array<T, N>> : std::true_type {};

template <class T>
struct is_save_only : std::false_type {};
template <class T>
struct is_save_only<o::SaveOnly<T>> : std::true_type {};

template <class T>
inline constexpr bool is_id = std::is_same_v<T, std::optional<std::uint32_t>>;

// Calls on `v` the visitor's hooks for every value inside it, `name` being
// the field that holds it:
//   leaf(name, I&)        integers
//   flag(bool&)
//   id(std::optional<std::uint32_t>&)   optional ids (the references)
//   list(name, L&)        growable lists (not the fixed ones)
//   alternative(V&)       variants
//   tile(city::Tile&)     city tiles, before their fields
//   blocks(name, city::Blocks&)  the city grid: the visitor walks what it wants of it
template <class T, class V>
void walk(T& v, V& vis, std::string_view name);

template <class V>
struct Fields {
  V& vis;
  template <class X>
  void operator()(std::string_view name, X& x) {
    walk(x, vis, name);
  }
};

template <class T, class V>
void walk(T& v, V& vis, std::string_view name) {
  using U = std::remove_cv_t<T>;
  if constexpr (std::is_same_v<U, bool>) {
    vis.flag(v);
  } else if constexpr (std::is_integral_v<U>) {
    vis.leaf(name, v);
  } else if constexpr (std::is_enum_v<U>) {
    // tags that the writer derives from the record
  } else if constexpr (std::is_same_v<U, fs::city::Blocks>) {
    vis.blocks(name, v);
  } else if constexpr (std::is_same_v<U, o::GridBytes>) {
    walk(v.make_mut(), vis, name);
  } else if constexpr (o::Record<U>) {
    if constexpr (std::is_same_v<U, fs::city::Tile>) vis.tile(v);
    Fields<V> f{vis};
    U::tvn_fields(v, f);
  } else if constexpr (is_id<U>) {
    vis.id(v);
  } else if constexpr (o::detail::is_optional<U>::value) {
    if (v) walk(*v, vis, name);
  } else if constexpr (is_list<U>::value) {
    vis.list(name, v);
    for (auto& x : v) walk(x, vis, name);
  } else if constexpr (is_fixed<U>::value || is_array<U>::value) {
    for (auto& x : v) walk(x, vis, name);
  } else if constexpr (is_save_only<U>::value) {
    if (v.v) walk(*v.v, vis, name);
  } else if constexpr (o::detail::is_box<U>::value) {
    walk(*v, vis, name);
  } else if constexpr (o::detail::is_variant<U>::value) {
    vis.alternative(v);
    std::visit([&](auto& x) { walk(x, vis, name); }, v);
  } else if constexpr (requires { v.v; }) {
    walk(v.v, vis, name);  // the layout-dependent numbers and per-gang values
  } else if constexpr (requires { v.bytes; }) {
    walk(v.bytes, vis, name);  // texts
  } else if constexpr (requires { v.items; }) {
    walk(v.items, vis, name);  // a tile's object list
  }
}

// ---- random choices ---------------------------------------------------------

struct Rand {
  std::uint64_t s;
  explicit Rand(std::uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 1) {}
  std::uint32_t next() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return static_cast<std::uint32_t>(s >> 16);
  }
  // 0 to n - 1; 0 for n 0.
  std::size_t below(std::size_t n) { return n == 0 ? 0 : next() % n; }
  bool one_in(std::uint32_t n) { return below(n) == 0; }
};

// Keeps one of the values offered, each with the same chance.
template <class T>
struct Reservoir {
  std::optional<T> kept;
  std::size_t seen = 0;
  void offer(Rand& r, T v) {
    if (r.below(++seen) == 0) kept = std::move(v);
  }
};

// ---- list edits -------------------------------------------------------------

// One change of a list's length or order, applied alike to an object list
// and to the reference list that describes it.
struct ListEdit {
  enum Kind : std::uint8_t { Erase, Duplicate, Swap, Clear, Resize, Rotate } kind = Erase;
  std::size_t i = 0, j = 0, n = 0;

  template <class L>
  void apply(L& list) const {
    using T = std::remove_cvref_t<decltype(list[0])>;
    std::vector<T> v(list.begin(), list.end());
    const std::size_t size = v.size();
    switch (kind) {
      case Erase:
        if (i < size) v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      case Duplicate:
        if (i < size) v.insert(v.begin() + static_cast<std::ptrdiff_t>(i), T(v[i]));
        break;
      case Swap:
        if (i < size && j < size) std::swap(v[i], v[j]);
        break;
      case Clear: v.clear(); break;
      case Resize:
        if (n < size) v.resize(n);
        while (v.size() < n) v.push_back(size ? T(v[i % size]) : T{});
        break;
      case Rotate:
        if (size > 1) std::rotate(v.begin(), v.end() - 1, v.end());
        break;
    }
    if constexpr (std::is_same_v<L, std::vector<T>>) {
      list = std::move(v);
    } else {
      list = L(v.begin(), v.end());
    }
  }
};

// A list found by the walk, its type erased.
struct ListAt {
  void* p = nullptr;
  std::size_t size = 0;
  std::size_t element = 0;  // bytes of one element
  std::string_view name;
  void (*edit)(void*, const ListEdit&) = nullptr;
};

template <class L>
ListAt list_at(L& l, std::string_view name) {
  using T = std::remove_cvref_t<decltype(l[0])>;
  return ListAt{&l, l.size(), sizeof(T), name, [](void* p, const ListEdit& e) { e.apply(*static_cast<L*>(p)); }};
}

// ---- the mutator ------------------------------------------------------------

// An integer field found by the walk.
struct LeafAt {
  void* p = nullptr;
  std::uint8_t bytes = 0;
  bool is_signed = false;
  std::string_view name;
};

struct VariantAt {
  void* p = nullptr;
  std::size_t alternatives = 0;
  std::size_t index = 0;
  void (*become)(void*, std::size_t) = nullptr;
};

template <class V, std::size_t... I>
void become_alternative(V& v, std::size_t k, std::index_sequence<I...>) {
  ((k == I ? (void)(v = V(std::in_place_index<I>)) : (void)0), ...);
}

template <class V, std::size_t... I>
constexpr bool all_default(std::index_sequence<I...>) {
  return (std::is_default_constructible_v<std::variant_alternative_t<I, V>> && ...);
}

// Ids of the save's objects and references, for references that name
// another object, an object of the wrong kind, or none.
struct Ids {
  std::vector<std::uint32_t> known;
  std::uint32_t highest = 0;

  template <class I>
  void leaf(std::string_view name, I& v) {
    if constexpr (sizeof(I) == 4)
      if (name == "game_id") add(static_cast<std::uint32_t>(v));
  }
  void flag(bool&) {}
  void id(std::optional<std::uint32_t>& v) {
    if (v) add(*v);
  }
  template <class L>
  void list(std::string_view, L&) {}
  template <class V>
  void alternative(V&) {}
  void tile(fs::city::Tile&) {}
  void blocks(std::string_view, fs::city::Blocks&) {}

  void add(std::uint32_t v) {
    if (v == 0 || v == 0xFFFFFFFFu) return;
    highest = std::max(highest, v);
    if (known.size() < 4096) known.push_back(v);
  }
  std::uint32_t any(Rand& r) const { return known.empty() ? r.next() : known[r.below(known.size())]; }
  // An id no object holds (or, rarely, a random one).
  std::uint32_t missing(Rand& r) const {
    if (r.one_in(4)) return r.next() | 0x80000000u;
    std::uint32_t v = highest + 1 + static_cast<std::uint32_t>(r.below(64));
    while (std::find(known.begin(), known.end(), v) != known.end()) ++v;
    return v;
  }
};

inline Ids ids_of(fs::Save& s) {
  Ids ids;
  walk(s.objects, ids, "objects");
  walk(s.refs, ids, "refs");
  std::sort(ids.known.begin(), ids.known.end());
  ids.known.erase(std::unique(ids.known.begin(), ids.known.end()), ids.known.end());
  return ids;
}

// Walks the `want`-th field of a record.
template <class V>
struct OneField {
  V& vis;
  std::size_t want, k = 0;
  template <class X>
  void operator()(std::string_view name, X& x) {
    if (k++ == want) walk(x, vis, name);
  }
};

// Finds the list field of a record with the name and size given.
struct FindList {
  std::string_view name;
  std::size_t size;
  std::optional<ListAt>& found;
  template <class X>
  void operator()(std::string_view n, X& x) {
    if constexpr (is_list<X>::value)
      if (n == name && x.size() == size) found = list_at(x, n);
  }
};

// Finds one value of each kind in a part of a save, each with the same chance.
struct Pick {
  explicit Pick(Rand& rand) : r(rand) {}
  Rand& r;
  Reservoir<LeafAt> leaf_;
  Reservoir<bool*> flag_;
  Reservoir<std::optional<std::uint32_t>*> id_;
  Reservoir<ListAt> list_;
  std::optional<ListAt> first_list_;  // the part's own list, when it is one
  Reservoir<VariantAt> alternative_;
  Reservoir<fs::city::Tile*> tile_;
  std::optional<std::size_t> block_;  // the block walked, in the city grid

  template <class I>
  void leaf(std::string_view name, I& v) {
    leaf_.offer(r, LeafAt{&v, static_cast<std::uint8_t>(sizeof(I)), std::is_signed_v<I>, name});
  }
  void flag(bool& v) { flag_.offer(r, &v); }
  void id(std::optional<std::uint32_t>& v) { id_.offer(r, &v); }
  template <class L>
  void list(std::string_view name, L& l) {
    if (list_.seen == 0) first_list_ = list_at(l, name);
    list_.offer(r, list_at(l, name));
  }
  template <class V>
  void alternative(V& v) {
    constexpr std::size_t n = std::variant_size_v<V>;
    if constexpr (n > 1 && all_default<V>(std::make_index_sequence<n>{})) {
      alternative_.offer(r, VariantAt{&v, n, v.index(),
                                      [](void* p, std::size_t k) {
                                        become_alternative(*static_cast<V*>(p), k, std::make_index_sequence<n>{});
                                      }});
    }
  }
  void tile(fs::city::Tile& t) { tile_.offer(r, &t); }
  // One block of the grid, chosen here; the grid's size is not changed.
  void blocks(std::string_view, fs::city::Blocks& b) {
    if (b.empty()) return;
    block_ = r.below(b.size());
    walk(*b.get_mut(*block_), *this, "block");
  }
};

// The ways a save is changed; each returns false when it found nothing to
// change.
class Mutator {
 public:
  Mutator(fs::Save& s, Rand& r) : s_(s), r_(r), ids_(ids_of(s)) {}

  // One change somewhere in the save.
  bool once() {
    Part part = part_of(r_.below(PARTS));
    Pick pick{r_};
    part.walk(s_, pick);
    switch (r_.below(10)) {
      case 0:
      case 1:
      case 2: return leaf(pick) || list(part, pick);
      case 3:
      case 4: return id(pick) || leaf(pick);
      case 5:
      case 6: return list(part, pick) || leaf(pick);
      case 7: return tile(pick) || leaf(pick);
      case 8: return alternative(pick) || leaf(pick);
      default: return flag(pick) || id(pick) || leaf(pick);
    }
  }

 private:
  // A part of the save a change is made in: each chunk, and the city's
  // grid, the object lists and the reference lists one by one.
  struct Part {
    std::string_view name;  // for object and reference lists: the list's field name
    bool objects = false;   // an object list: its reference list changes with it
    void (*walk)(fs::Save&, Pick&) = nullptr;
  };
  static constexpr std::size_t PARTS = 40;
  static constexpr std::size_t REFS_FIELDS = 25;
  static Part part_of(std::size_t k) {
    using W = void (*)(fs::Save&, Pick&);
    static constexpr std::pair<std::string_view, W> game[] = {
        {"city", [](fs::Save& s, Pick& p) { records::walk(s.game.city, p, "city"); }},
        {"blocks", [](fs::Save& s, Pick& p) { p.blocks("blocks", s.game.city.blocks); }},
        {"economy", [](fs::Save& s, Pick& p) { records::walk(s.game.economy, p, "economy"); }},
        {"report", [](fs::Save& s, Pick& p) { records::walk(s.game.report, p, "report"); }},
        {"chunk0", [](fs::Save& s, Pick& p) { records::walk(s.game.chunk0, p, "chunk0"); }},
        {"chunk11", [](fs::Save& s, Pick& p) { records::walk(s.game.chunk11, p, "chunk11"); }},
        {"chunk16", [](fs::Save& s, Pick& p) { records::walk(s.game.chunk16, p, "chunk16"); }},
        {"chunk19", [](fs::Save& s, Pick& p) { records::walk(s.game.chunk19, p, "chunk19"); }},
        {"chunk20", [](fs::Save& s, Pick& p) { records::walk(s.game.chunk20, p, "chunk20"); }},
        {"chunk21", [](fs::Save& s, Pick& p) { records::walk(s.game.chunk21, p, "chunk21"); }},
        {"chunk23", [](fs::Save& s, Pick& p) { records::walk(s.game.chunk23, p, "chunk23"); }},
        {"maps", [](fs::Save& s, Pick& p) { records::walk(s.game.block_maps, p, "maps"); }},
        {"streets", [](fs::Save& s, Pick& p) { records::walk(s.game.street_names, p, "streets"); }},
        {"settings", [](fs::Save& s, Pick& p) { records::walk(s.game.settings, p, "settings"); }},
        {"names", [](fs::Save& s, Pick& p) { records::walk(s.names_used, p, "names"); }},
    };
    static constexpr std::pair<std::string_view, W> objects[] = {
        {"residents", [](fs::Save& s, Pick& p) { records::walk(s.objects.chunk5.residents, p, "residents"); }},
        {"t24", [](fs::Save& s, Pick& p) { records::walk(s.objects.chunk5.t24, p, "t24"); }},
        {"junctions", [](fs::Save& s, Pick& p) { records::walk(s.objects.chunk5.junctions, p, "junctions"); }},
        {"t23", [](fs::Save& s, Pick& p) { records::walk(s.objects.chunk5.t23, p, "t23"); }},
        {"hoods", [](fs::Save& s, Pick& p) { records::walk(s.objects.chunk5.hoods, p, "hoods"); }},
        {"mixed_a", [](fs::Save& s, Pick& p) { records::walk(s.objects.chunk5.mixed_a, p, "mixed_a"); }},
        {"mixed_b", [](fs::Save& s, Pick& p) { records::walk(s.objects.chunk5.mixed_b, p, "mixed_b"); }},
        {"t7219", [](fs::Save& s, Pick& p) { records::walk(s.objects.chunk5.t7219, p, "t7219"); }},
        {"actors", [](fs::Save& s, Pick& p) { records::walk(s.objects.chunk5.actors, p, "actors"); }},
        {"t20", [](fs::Save& s, Pick& p) { records::walk(s.objects.chunk5.t20, p, "t20"); }},
        {"chunk6", [](fs::Save& s, Pick& p) { records::walk(s.objects.chunk6, p, "chunk6"); }},
        {"gangs", [](fs::Save& s, Pick& p) {
           records::walk(s.objects.gang7, p, "gang7");
           records::walk(s.objects.gang8, p, "gang8");
           records::walk(s.objects.fan_gangs, p, "fan_gangs");
         }},
        {"chunk9", [](fs::Save& s, Pick& p) { records::walk(s.objects.chunk9, p, "chunk9"); }},
        {"chunk10", [](fs::Save& s, Pick& p) { records::walk(s.objects.chunk10, p, "chunk10"); }},
        {"chunk14", [](fs::Save& s, Pick& p) { records::walk(s.objects.chunk14, p, "chunk14"); }},
        {"objects", [](fs::Save& s, Pick& p) { records::walk(s.objects.chunk15.objects, p, "objects"); }},
        {"texts", [](fs::Save& s, Pick& p) { records::walk(s.objects.chunk15.texts, p, "texts"); }},
        {"t15", [](fs::Save& s, Pick& p) { records::walk(s.objects.chunk22.t15, p, "t15"); }},
        {"t16", [](fs::Save& s, Pick& p) { records::walk(s.objects.chunk22.t16, p, "t16"); }},
    };
    constexpr std::size_t G = std::size(game), O = std::size(objects);
    if (k < G) return {game[k].first, false, game[k].second};
    if (k < G + O) return {objects[k - G].first, true, objects[k - G].second};
    // The reference lists (chunk 12): one of them.
    return {"refs", false, [](fs::Save& s, Pick& p) {
              OneField<Pick> one{p, p.r.below(REFS_FIELDS)};
              fs::refs::Refs::tvn_fields(s.refs, one);
            }};
  }
  static_assert(PARTS > 15 + 19);

  template <class I>
  static I special(Rand& r) {
    using U = std::make_unsigned_t<I>;
    const U values[] = {0,
                        1,
                        2,
                        static_cast<U>(-1),
                        static_cast<U>(-2),
                        static_cast<U>(std::numeric_limits<std::make_signed_t<I>>::max()),
                        static_cast<U>(std::numeric_limits<std::make_signed_t<I>>::min()),
                        static_cast<U>(0x7F),
                        static_cast<U>(0x80),
                        static_cast<U>(0xFF),
                        static_cast<U>(0x100),
                        static_cast<U>(0x7FFF),
                        static_cast<U>(0xFFFF),
                        static_cast<U>(0x10000),
                        static_cast<U>(8),
                        static_cast<U>(255 * 255)};
    return static_cast<I>(values[r.below(std::size(values))]);
  }

  template <class I>
  I changed(I old) {
    using U = std::make_unsigned_t<I>;
    switch (r_.below(8)) {
      case 0:
      case 1: return special<I>(r_);
      case 2: return static_cast<I>(static_cast<U>(old) + 1 + r_.below(16));
      case 3: return static_cast<I>(static_cast<U>(old) - 1 - r_.below(16));
      case 4: return static_cast<I>(r_.next());
      case 5: return static_cast<I>(static_cast<U>(old) ^ (U{1} << r_.below(sizeof(I) * 8)));
      case 6: return static_cast<I>(ids_.any(r_));
      default: return static_cast<I>(ids_.missing(r_));
    }
  }

  template <class I>
  bool set_leaf(void* p) {
    I& v = *static_cast<I*>(p);
    const I old = v;
    v = changed(old);
    return v != old;
  }

  bool leaf(Pick& pick) {
    if (!pick.leaf_.kept) return false;
    const LeafAt& l = *pick.leaf_.kept;
    switch (l.bytes) {
      case 1: return l.is_signed ? set_leaf<std::int8_t>(l.p) : set_leaf<std::uint8_t>(l.p);
      case 2: return l.is_signed ? set_leaf<std::int16_t>(l.p) : set_leaf<std::uint16_t>(l.p);
      case 4: return l.is_signed ? set_leaf<std::int32_t>(l.p) : set_leaf<std::uint32_t>(l.p);
      case 8: return l.is_signed ? set_leaf<std::int64_t>(l.p) : set_leaf<std::uint64_t>(l.p);
    }
    return false;
  }

  bool flag(Pick& pick) {
    if (!pick.flag_.kept) return false;
    bool& v = **pick.flag_.kept;
    v = !v;
    return true;
  }

  // A reference: another object's id, an id no object holds, or none.
  bool id(Pick& pick) {
    if (!pick.id_.kept) return false;
    std::optional<std::uint32_t>& v = **pick.id_.kept;
    const auto old = v;
    switch (r_.below(4)) {
      case 0: v = v ? std::nullopt : std::optional<std::uint32_t>(ids_.any(r_)); break;
      case 1: v = ids_.missing(r_); break;
      case 2: v = special<std::uint32_t>(r_); break;
      default: v = ids_.any(r_); break;
    }
    return v != old;
  }

  ListEdit edit_for(std::size_t size, std::size_t element) {
    ListEdit e;
    e.i = r_.below(std::max<std::size_t>(size, 1));
    e.j = r_.below(std::max<std::size_t>(size, 1));
    switch (r_.below(9)) {
      case 0:
      case 1: e.kind = ListEdit::Erase; break;
      case 2:
      case 3: e.kind = ListEdit::Duplicate; break;
      case 4: e.kind = ListEdit::Swap; break;
      case 5: e.kind = ListEdit::Rotate; break;
      case 6: e.kind = ListEdit::Clear; break;
      default: {
        // A count at its bounds: those of a count byte, and a few more.
        e.kind = ListEdit::Resize;
        const std::size_t bounds[] = {0, 1, 254, 255, 256, size + 1, size + 8, size / 2};
        e.n = bounds[r_.below(std::size(bounds))];
        if (e.n > size && (e.n - size) * element > 64 * 1024) e.n = size + 1;
      }
    }
    return e;
  }

  // A list's length or order; an object list's references follow it.
  bool list(const Part& part, Pick& pick) {
    if (!pick.list_.kept) return false;
    // The part's own list (an object list, a reference list) a third of
    // the time, else any list inside it.
    ListAt l = pick.first_list_ && r_.one_in(3) ? *pick.first_list_ : *pick.list_.kept;
    const ListEdit e = edit_for(l.size, l.element);
    // An object list of a chunk: the reference list of the same name
    // holding one entry per object changes with it.
    if (part.objects && l.name == part.name) {
      std::optional<ListAt> twin;
      FindList find{l.name, l.size, twin};
      fs::refs::Refs::tvn_fields(s_.refs, find);
      if (twin) {
        twin->edit(twin->p, e);
      }
    }
    l.edit(l.p, e);
    return true;
  }

  bool alternative(Pick& pick) {
    if (!pick.alternative_.kept) return false;
    const VariantAt& v = *pick.alternative_.kept;
    const std::size_t k = (v.index + 1 + r_.below(v.alternatives - 1)) % v.alternatives;
    v.become(v.p, k);
    return true;
  }

  // A tile of another kind, or with header values that disagree with its
  // neighbours, its body made for the new header (a building keeps its
  // building part); the tile's references follow its body.
  bool tile(Pick& pick) {
    if (!pick.tile_.kept || !pick.block_) return false;
    fs::city::Tile& t = **pick.tile_.kept;
    const fs::city::Tile old = t;
    const std::int32_t headers[] = {-1, 0, 1, 2, 4, 5, 24, 25, static_cast<std::int32_t>(r_.next())};
    std::uint8_t kind = t.kind;
    std::int32_t a = t.a, b = t.b;
    switch (r_.below(3)) {
      case 0: kind = static_cast<std::uint8_t>(r_.below(14)); break;
      case 1: a = headers[r_.below(std::size(headers))]; break;
      default: b = headers[r_.below(std::size(headers))]; break;
    }
    auto body = fs::city::body_for(kind, a, b);
    if (!body) return false;
    std::optional<fs::city::Building> building;
    std::visit(
        [&](auto& x) {
          if constexpr (requires { x.building; }) building = x.building;
        },
        t.body);
    if (body->index() != t.body.index()) {
      std::visit(
          [&](auto& x) {
            if constexpr (requires { x.building; })
              if (building) x.building = *building;
          },
          *body);
      t.body = std::move(*body);
    }
    t.kind = kind;
    t.a = a;
    t.b = b;
    // The tile's reference entry: kept, dropped or added with its body.
    const bool had = fs::refs::tile_has_refs(old.body), has = fs::refs::tile_has_refs(t.body);
    if (had != has) {
      auto& list = s_.refs.tiles;
      const auto block = static_cast<std::uint32_t>(*pick.block_);
      const auto& tiles = s_.game.city.blocks[*pick.block_].tiles;
      const auto tile_no = static_cast<std::uint8_t>(&t - &tiles[0]);
      // Entries lie in the order the blocks and their tiles are visited.
      auto visit = [](std::uint8_t tile_no) {
        for (std::uint8_t i = 0; i < fs::city::TILES_PER_BLOCK; ++i)
          if (fs::refs::tile_at(i) == tile_no) return i;
        return std::uint8_t{0};
      };
      auto at = std::find_if(list.begin(), list.end(), [&](const fs::refs::TileRefs& e) {
        return e.block > block || (e.block == block && visit(e.tile) >= visit(tile_no));
      });
      if (had && at != list.end() && at->block == block && at->tile == tile_no) list.erase(at);
      if (has) list.insert(at, fs::refs::TileRefs{block, tile_no, ids_.any(r_), std::nullopt});
    }
    return true;
  }

  fs::Save& s_;
  Rand& r_;
  Ids ids_;
};

#ifdef TOLVANE_LIBFUZZER
// For LLVMFuzzerInitialize: "-max_len=" and `len` added to the command line
// when it sets none, so that saves may grow past the largest seed.
inline void default_max_len(int* argc, char*** argv, std::size_t len) {
  for (int i = 1; i < *argc; ++i)
    if (std::string_view((*argv)[i]).starts_with("-max_len=")) return;
  static std::string flag = "-max_len=" + std::to_string(len);
  static std::vector<char*> args;
  args.assign(*argv, *argv + *argc);
  args.insert(args.begin() + 1, flag.data());
  args.push_back(nullptr);
  *argc += 1;
  *argv = args.data();
}

// A custom mutator's work on an input of `head` flag bytes, then an unpacked
// saved game (the chunks and the extension block): now and then a flag bit
// or one chunk's bytes (chunk_mutator.hpp), mostly one to three changes of
// its records, written back with the project's writer. When the writer
// refuses the changes, others are tried on the input read again; after four
// tries one chunk's bytes change instead.
inline std::size_t mutate(std::uint8_t* data, std::size_t size, std::size_t max_size, unsigned seed,
                          std::size_t head) {
  auto plain = [&] { return LLVMFuzzerMutate(data, size, max_size); };
  if (size <= head || max_size <= head) return plain();
  Rand rand(seed);
  if (head > 0 && rand.one_in(32)) {
    data[rand.below(head)] ^= static_cast<std::uint8_t>(1u << rand.below(8));
    return size;
  }
  const Span raw(data + head, size - head);
  auto bytes_level = [&]() -> std::size_t {
    auto out = mutate_chunk(raw, max_size - head, rand.next());
    if (!out) return plain();
    std::copy(out->begin(), out->end(), data + head);
    return out->size() + head;
  };
  if (rand.one_in(16)) return bytes_level();
  // libFuzzer changes its last changed input again, several times in a row:
  // the save written last stands for those bytes without reading them.
  static std::optional<std::pair<std::uint32_t, formats::Result<std::pair<fs::Save, fs::ExtPayload>>>> last;
  // An input that does not read (a change of its bytes made it) is left for
  // the last one that did: what does not read is the save target's work.
  static std::vector<std::uint8_t> readable;
  const std::uint32_t raw_hash = hash(raw);
  auto parsed = last && last->first == raw_hash ? std::move(last->second) : fs::parse_unpacked(raw);
  last.reset();
  if (!parsed && !readable.empty()) parsed = fs::parse_unpacked(readable);
  else if (parsed && (readable.empty() || rand.one_in(8))) readable.assign(raw.begin(), raw.end());
  if (!parsed) return bytes_level();
  auto written = [&](std::vector<std::uint8_t>& out) {
    std::copy(out.begin(), out.end(), data + head);
    last.emplace(hash(out), std::move(parsed));
    return out.size() + head;
  };
  if (auto& ext = parsed->second; ext && rand.one_in(4)) {  // the extension block's records
    ext->resize(ext->size() + 64);
    ext->resize(LLVMFuzzerMutate(ext->data(), ext->size() - 64, ext->size()));
    if (auto out = fs::write::save_container(parsed->first, ext); out && out->size() + head <= max_size)
      return written(*out);
  }
  for (int attempt = 0; attempt < 4; ++attempt) {
    if (attempt > 0) {  // the changes are not undone: the input is read again
      parsed = fs::parse_unpacked(raw);
      if (!parsed && !readable.empty()) parsed = fs::parse_unpacked(readable);
      if (!parsed) break;
    }
    Mutator m(parsed->first, rand);
    const std::size_t changes = 1 + rand.below(3);
    for (std::size_t k = 0; k < changes; ++k) m.once();
    auto out = fs::write::save_container(parsed->first, parsed->second);
    if (out && out->size() + head <= max_size) return written(*out);
  }
  return bytes_level();
}
#endif

}  // namespace fuzz::records
