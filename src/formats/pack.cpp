#include "formats/pack.hpp"

#include <algorithm>
#include <string_view>
#include <utility>

#include "base/text.hpp"

namespace formats::pack {

namespace {

std::unexpected<Error> expected_at(std::string_view what, std::size_t at) {
  return invalid(base::cat("pack tree: expected ", what, " at 0x", base::hex(at)));
}

std::unexpected<Error> too_large(std::size_t limit) {
  return invalid(base::cat("pack: unpacked data larger than ", limit, " bytes"));
}

// Reads the stored tree; returns the node list and the position of the
// first code byte.
Result<std::pair<std::vector<Node>, std::size_t>> read_tree(Bytes d) {
  const std::size_t n = d.size();
  std::vector<Node> nodes(1);
  struct Pending {
    std::uint32_t node;
    bool left_open;
  };
  std::vector<Pending> stack;
  std::uint32_t cur = 0;
  std::size_t p = 0;
  for (;;) {
    if (p < n && d[p] == 0x02 && n - p >= 2 && d[p + 1] == 0x4C) {
      auto l = static_cast<std::uint32_t>(nodes.size());
      nodes.resize(nodes.size() + 2);
      nodes[cur].left = l;
      nodes[cur].right = l + 1;
      stack.push_back({cur, true});
      p += 2;
      cur = l;
      continue;
    }
    if (p >= n || d[p] != 0x00) return expected_at("node (00 or 02 'L')", p);
    if (n - p < 2) return expected_at("leaf byte", p + 1);
    nodes[cur].leaf = true;
    nodes[cur].value = d[p + 1];
    p += 2;
    if (stack.empty()) return invalid("pack tree: root is a leaf");
    for (;;) {
      Pending& top = stack.back();
      if (!top.left_open) {
        if (p >= n || d[p] != 0x00) return expected_at("00 closing a node", p);
        ++p;
        stack.pop_back();
        if (stack.empty()) return std::pair{std::move(nodes), p};
        continue;
      }
      if (p >= n || d[p] != 0x52) return expected_at("'R'", p);
      ++p;
      top.left_open = false;
      cur = nodes[top.node].right;
      break;
    }
  }
}

}  // namespace

Result<std::vector<std::uint8_t>> unhuff(Bytes data, std::size_t limit) {
  TRY(auto tree, read_tree(data));
  const std::vector<Node>& nodes = tree.first;
  Bytes bits = data.subspan(tree.second);

  std::vector<std::uint8_t> out;
  out.reserve(std::min(bits.size() + bits.size() / 2, limit));
  std::uint32_t at = 0;
  for (std::uint8_t byte : bits) {
    for (int b = 7; b >= 0; --b) {
      const Node& n = nodes[at];
      at = (byte >> b) & 1 ? n.right : n.left;
      if (nodes[at].leaf) {
        if (out.size() >= limit) return too_large(limit);
        out.push_back(nodes[at].value);
        at = 0;
      }
    }
  }
  return out;
}

Result<std::vector<std::uint8_t>> unrle(Bytes data, std::size_t limit) {
  const std::size_t n = data.size();
  // The output size is known from the control bytes alone.
  std::size_t total = 0;
  for (std::size_t i = 0; i < n;) {
    const std::uint8_t c = data[i++];
    const std::size_t count = c < 128 ? c : 256 - std::size_t{c};
    if (count > limit - total) return too_large(limit);
    total += count;
    if (c != 0) i += c < 128 ? std::min<std::size_t>(c, n - i) : (i < n ? 1 : 0);
  }

  std::vector<std::uint8_t> out;
  out.reserve(total);
  std::uint8_t last = 0;
  for (std::size_t i = 0; i < n;) {
    const std::uint8_t c = data[i++];
    if (c == 0) continue;
    if (c < 128) {
      const std::size_t have = std::min<std::size_t>(c, n - i);
      if (have > 0) {
        out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(i),
                   data.begin() + static_cast<std::ptrdiff_t>(i + have));
        i += have;
        last = out.back();
      }
      out.insert(out.end(), c - have, last);
    } else {
      if (i < n) last = data[i++];
      out.insert(out.end(), 256 - std::size_t{c}, last);
    }
  }
  return out;
}

Result<std::vector<std::uint8_t>> unpack(Bytes data, std::size_t limit) {
  TRY(auto rle, unhuff(data, limit));
  return unrle(rle, limit);
}

}  // namespace formats::pack
