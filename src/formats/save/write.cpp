/*
 * Turns a Save back into file bytes. save_container does the main work: it checks the save, has
 * write_chunks build and order the chunks, reads the reference chunk back as a test, and joins
 * everything with a fresh descriptor when the layout needs one. save_file packs that result.
 * write_packed and write_packed_fan take a ready chunk list instead and pack it without running
 * check.
 */
#include "formats/save/write.hpp"

#include <algorithm>
#include <functional>

#include "base/bytes.hpp"
#include "base/text.hpp"
#include "formats/pack_write.hpp"
#include "formats/save/layout.hpp"
#include "formats/save/objects/walk.hpp"
#include "formats/save/refs.hpp"
#include "formats/save/write_chunks/all_chunks.hpp"

namespace formats::save::write {

std::vector<std::uint8_t> container(const std::vector<chunks::Chunk>& list) {
  // The count takes 4 bytes and each chunk 9 more than its data: id 1, word 4, length 4. Two
  // chunks of 10 and 20 bytes need 4 + 19 + 29 = 52.
  std::size_t size = 4;
  for (const auto& c : list) size += 9 + c.bytes.size();
  std::vector<std::uint8_t> out;
  out.reserve(size);
  objects::write::put_u32(out, static_cast<std::uint32_t>(list.size()));
  for (const auto& c : list) {
    out.push_back(c.id);
    objects::write::put_u32(out, c.word);
    objects::write::put_u32(out, static_cast<std::uint32_t>(c.bytes.size()));
    objects::write::put_bytes(out, c.bytes);
  }
  return out;
}

std::vector<std::uint8_t> container_fan(const std::vector<chunks::Chunk>& list, const ExtPayload& payload) {
  auto out = container(list);
  // A payload that is present but empty still writes the magic and a length of 0; only an absent
  // one leaves the plain container.
  if (payload) {
    out.insert(out.end(), std::begin(chunks::FAN_MAGIC), std::end(chunks::FAN_MAGIC));
    objects::write::put_u32(out, static_cast<std::uint32_t>(payload->size()));
    objects::write::put_bytes(out, *payload);
  }
  return out;
}

Result<std::vector<std::uint8_t>> write_packed(const std::vector<chunks::Chunk>& list) {
  return pack_write::huff(pack_write::rle(container(list)));
}

Result<std::vector<std::uint8_t>> write_packed_fan(const std::vector<chunks::Chunk>& list,
                                                   const ExtPayload& payload) {
  return pack_write::pack_owned(container_fan(list, payload));
}

namespace {

namespace o = objects;
namespace p = objects::person;

// Rules on the records anywhere in the save.
struct RecordRules {
  // The number of squad lists a Type21 must hold; check sets 5 for the save layout and 4 for the
  // scenario layout.
  std::size_t squad_lists;
  // The operators return nothing, so a failure is noted here and check looks at it once the walks
  // are done.
  std::optional<std::string> broken;

  void fail(std::string why) {
    if (!broken) broken = std::move(why);
  }
  template <class T, std::size_t N>
  void operator()(const o::Fixed<T, N>& f) {
    if (f.v.size() != N) fail(base::cat("a fixed list holds ", f.v.size(), " values instead of ", N));
  }
  void operator()(const p::TreeNode& n) {
    if (n.children.size() > 255) fail(base::cat("a goal-tree node has ", n.children.size(), " children (at most 255)"));
  }
  void operator()(const p::GangTree& t) {
    // A node counts itself, so a lone root has depth 1 and a root with a child and a grandchild
    // has 3. The std::function lets the lambda call itself.
    std::function<std::size_t(const p::TreeNode&)> depth = [&](const p::TreeNode& n) -> std::size_t {
      std::size_t d = 0;
      for (const auto& c : n.children) d = std::max(d, depth(c));
      return d + 1;
    };
    if (t.root && depth(*t.root) > o::MAX_DEPTH)
      fail(base::cat("a goal tree is deeper than ", o::MAX_DEPTH, " levels"));
  }
  void operator()(const p::Route& r) {
    // Unlike the tree's depth, the outermost list counts 0 and only lists held in F arguments add
    // to it: an F step inside another F step's list gives 2.
    std::function<std::size_t(const std::vector<p::Step>&)> depth = [&](const std::vector<p::Step>& steps) {
      std::size_t d = 0;
      for (const auto& s : steps)
        if (auto* f = std::get_if<p::args::F>(&s.args)) d = std::max(d, depth(f->steps) + 1);
      return d;
    };
    if (depth(r.steps) > o::MAX_DEPTH) fail(base::cat("a route's step lists nest deeper than ", o::MAX_DEPTH, " levels"));
  }
  void operator()(const std::vector<p::Step>& steps) {
    if (steps.size() > 32767) fail(base::cat("a step list holds ", steps.size(), " steps (at most 32767)"));
  }
  void operator()(const o::vehicle::Vehicle& v) {
    // Once the sizes are known to be equal, testing one of them against 255 covers both.
    if (v.list_a.size() != v.list_b.size() || v.list_a.size() > 255)
      fail(base::cat("a vehicle's two lists hold ", v.list_a.size(), " and ", v.list_b.size(),
                     " entries (equal, at most 255)"));
  }
  void operator()(const p::Type21& h) {
    if (h.type12.v.size() != squad_lists)
      fail(base::cat("a police head holds ", h.type12.v.size(), " squad lists instead of ", squad_lists));
  }
  void operator()(const city::Tile& t) {
    if (!city::header_fits(t.kind, t.a, t.b, t.body))
      fail(base::cat("a city tile of kind ", static_cast<unsigned>(t.kind), " holds the body of another kind"));
  }
  void operator()(const o::chunks::Str8& s) {
    if (s.bytes.size() > 255) fail(base::cat("a text holds ", s.bytes.size(), " bytes (at most 255)"));
  }
  // A crime event's lists are stored with a count byte.
  void operator()(const refs::CrimeEventRefs& e) {
    // R::links and R::event cut these lists at 255 entries when writing, so without this rule a
    // longer list would lose its tail without an error.
    for (std::size_t n : {e.links_3c.size(), e.ids_10.size(), e.links_1c.size()})
      if (n > 255) fail(base::cat("a crime event's reference list holds ", n, " entries (at most 255)"));
  }
};

}  // namespace

// Returns at the first broken rule. The gang count and block count are settled early because later
// rules build on them; the rules on single records come last, through the walks.
Result<void> check(const Save& s) {
  auto bad = [](std::string why) { return invalid(base::cat("save: cannot write: ", why)); };
  const auto& g = s.game;
  const auto& c = g.city;
  const bool fan = write_chunks::fan_layout(s);
  const std::size_t n = s.gang_count();
  const auto& ob = s.objects;
  if (n < 2 || n > 8) return bad(base::cat(n, " gangs (2 to 8)"));
  if (ob.fan_gangs.size() > objects::chunks::FAN_GANG_CHUNKS)
    return bad(base::cat(ob.fan_gangs.size(), " extra gang chunks (at most 4)"));
  // n already includes both optional gangs, so these two rules also force the order in which they
  // are filled. With chunk 9's gang but no chunk 8 gang, n is 3, which demands chunk 8's gang, and
  // the save is refused.
  if (ob.gang8.has_value() != (n > 2)) return bad(base::cat("chunk 8's gang with ", n, " gangs"));
  if (ob.chunk9.gang.has_value() != (n >= 4)) return bad(base::cat("chunk 9's gang with ", n, " gangs"));
  if (!fan) {
    if (c.slots.size() != city::NARROW_SLOTS)
      return bad(base::cat(c.slots.size(), " city slots instead of ", city::NARROW_SLOTS));
    if (g.chunk0.entries.size() != misc::CHUNK0_NARROW_ENTRIES)
      return bad(base::cat(g.chunk0.entries.size(), " chunk-0 entries instead of ", misc::CHUNK0_NARROW_ENTRIES));
  }
  // The size rule below would refuse this as well, as the product is 0; this case only gets its
  // own message.
  if ((c.width == 0 || c.height == 0) && !c.blocks.empty()) return bad("a city of zero width or height has blocks");
  const std::uint64_t blocks = static_cast<std::uint64_t>(c.width) * c.height;
  if (c.blocks.size() != blocks)
    return bad(base::cat(c.blocks.size(), " city blocks for ", c.width, " x ", c.height));
  for (std::size_t i = 0; i < width_for_gangs(n); ++i)
    if (g.block_maps.maps[i].size() != blocks) return bad(base::cat("block map ", i, " does not hold ", blocks, " blocks"));
  // Each direction has one name more than it has blocks: 40 x 32 blocks need 41 and 33 names.
  if (g.street_names.x_names.size() != c.width + 1ull || g.street_names.y_names.size() != c.height + 1ull)
    return bad("street names do not fit the city size");
  const auto& e = g.economy;
  if (e.business_types != e.businesses.size())
    return bad(base::cat("the economy counts ", e.business_types, " business types and holds ", e.businesses.size()));
  // In the save layout both fields must be present and in the scenario layout both absent; a
  // business with just one of them fails in either.
  auto texts_fit = [&](const auto& b) {
    return b.name.has_value() == g.save_layout && b.phrases.has_value() == g.save_layout;
  };
  if (!std::all_of(e.businesses.begin(), e.businesses.end(), texts_fit) ||
      !std::all_of(e.illegal.begin(), e.illegal.end(), texts_fit))
    return bad(g.save_layout ? "a business lacks its name or phrases" : "a business holds a name or phrases in the scenario layout");
  for (const auto* t : {&e.table_a, &e.table_b, &e.table_c}) {
    // For an empty table all_of returns true without calling the lambda, so rows[0] is not
    // touched.
    bool even = std::all_of(t->rows.begin(), t->rows.end(), [&](const auto& r) { return r.size() == t->rows[0].size(); });
    if (!(t->rows.empty() || (t->rows.size() == 16 && even && t->rows[0].size() <= 255)))
      return bad("an economy table is not 16 rows of one length (at most 255)");
  }
  if (e.profit.size() != static_cast<std::uint64_t>(e.profit_a) * e.profit_b)
    return bad(base::cat("the profit table holds ", e.profit.size(), " values for ", e.profit_a, " x ", e.profit_b));
  if (g.chunk21.size() > 255) return bad(base::cat(g.chunk21.size(), " chunk-21 entries (at most 255)"));
  for (const auto& e : g.chunk21)
    if (e.items.size() > 255) return bad(base::cat("a chunk-21 entry with ", e.items.size(), " items (at most 255)"));
  RecordRules rules{g.save_layout ? 5u : 4u, std::nullopt};
  // One rules object goes through all the walks and keeps its first failure, so their order
  // decides which broken record is named.
  objects::walk(g, rules);
  for (const auto& b : c.blocks) objects::walk(b, rules);
  objects::walk(s.names_used, rules);
  objects::walk(ob, rules);
  objects::walk(s.refs, rules);
  if (rules.broken) return bad(*rules.broken);
  return {};
}

ExtPayload without_descriptors(const ExtPayload& payload) {
  if (!payload) return payload;
  const auto& in = *payload;
  std::vector<std::uint8_t> out;
  out.reserve(in.size());
  bool dropped = false;
  std::size_t p = 0;
  // p never passes the end, because it moves only by a length already tested against the rest; the
  // unsigned difference therefore cannot wrap. A record is a tag byte, a u32 length and the body:
  // with length 3 it takes 8 bytes.
  while (in.size() - p >= 5) {
    std::size_t len = base::le32(in, p + 1);
    if (len > in.size() - p - 5) break;  // not a record: the rest is kept as it is
    // A record with the descriptor's tag but a shorter body is not taken for a descriptor and is
    // kept.
    if (in[p] == FanFormat::TAG && len >= FanFormat::LENGTH) {
      dropped = true;
    } else {
      out.insert(out.end(), in.begin() + static_cast<std::ptrdiff_t>(p), in.begin() + static_cast<std::ptrdiff_t>(p + 5 + len));
    }
    p += 5 + len;
  }
  // Copies what the loop left over: fewer than 5 bytes, or everything from the first length that
  // does not fit.
  out.insert(out.end(), in.begin() + static_cast<std::ptrdiff_t>(p), in.end());
  // An empty payload that lost nothing stays present, so container_fan still writes its extension
  // block.
  if (dropped && out.empty()) return std::nullopt;
  return out;
}

Result<std::vector<std::uint8_t>> save_file(const Save& s, const ExtPayload& payload) {
  TRY(auto raw, save_container(s, payload));
  return pack_write::pack_owned(std::move(raw));
}

Result<std::vector<std::uint8_t>> save_container(const Save& s, const ExtPayload& payload) {
  TRY_VOID(check(s));
  const Layout layout = write_chunks::write_layout(s);
  const bool fan = layout.wide;
  auto list = write_chunks::chunks(s);
  // The reference lists are shaped by the records: check that they still fit.
  for (const auto& c : list)
    if (c.id == 12) {
      // The writer follows the shape of s.refs, not that of the records. If records were added or
      // removed without their references, chunk 12 would be built with the wrong shape; reading it
      // back with the loader's own function finds this before any bytes are returned.
      if (auto r = refs::parse_with_markers(c.bytes, s.game, s.objects, layout); !r)
        return invalid(base::cat("save: cannot write: the reference lists do not fit the records (",
                                 r.error().display(), ")"));
    }
  // A descriptor in the caller's payload (as loaded) would be stale or doubled.
  ExtPayload ext = without_descriptors(payload);
  // Outside the Fan layout no descriptor is written and a reader assumes four gangs. That holds
  // because fan_layout asks for the Fan layout at every other count.
  if (fan) {
    // The cast to a byte loses nothing, as check has limited the count to 8.
    auto d = FanFormat::record_gangs(s.game.city.width, s.game.city.height, static_cast<std::uint8_t>(s.gang_count()));
    if (ext) d.insert(d.end(), ext->begin(), ext->end());
    ext = std::move(d);
  }
  return container_fan(list, ext);
}

Result<std::vector<std::uint8_t>> save_file_owned(Save s, const ExtPayload& payload) { return save_file(s, payload); }

}  // namespace formats::save::write
