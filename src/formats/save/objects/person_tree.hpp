#pragma once
// A gang's goal tree and its paths.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/save/objects/custom.hpp"
#include "formats/save/objects/field_types.hpp"

namespace formats::save::objects::person {

struct TreeNodeHead {
  std::uint32_t number = 0;  // the node's number
  std::uint32_t f_18 = 0;
  std::uint32_t kind_word = 0;  // goal kind in the low byte
  std::uint8_t waiting = 0;
  std::uint8_t always_run = 0;
  std::uint8_t job_tag = 0;
  std::array<std::uint8_t, 8> params{};  // the goal's parameters
  TVN_FIELDS(TreeNodeHead, TVN_AS(f_1c, number), f_18, TVN_AS(f_04, kind_word), TVN_AS(f_44, waiting),
             TVN_AS(f_46, always_run), TVN_AS(f_40, job_tag), TVN_AS(f_08, params))
};

// A goal node; its children (u8 count) are read one nesting level deeper.
struct TreeNode {
  TreeNodeHead head;
  std::vector<TreeNode> children;
  TVN_FIELDS(TreeNode, head, children)
};

}  // namespace formats::save::objects::person

namespace formats::save::objects {
template <>
struct Codec<person::TreeNode> {
  static Result<void> read(Cur& c, person::TreeNode& n);
  static void write(const person::TreeNode& n, Out& out);
  static void debug(const person::TreeNode& n, std::string& out);
};
}  // namespace formats::save::objects

namespace formats::save::objects::person {

struct GangTree {
  std::optional<TreeNode> root;
  std::array<std::uint8_t, 61> kind_flags{};  // one flag per goal kind
  std::uint32_t next_number = 0;              // running node number
  TVN_FIELDS(GangTree, root, TVN_AS(f_350, kind_flags), TVN_AS(f_34c, next_number))
};

// A captive's record: the holder's slot is the low byte of `holder`; the
// state 0 held, 1 released, 2 dead.
struct GangPath {
  std::uint32_t wounds = 0;
  std::uint32_t weeks_held = 0;
  std::uint8_t talked = 0;
  std::uint32_t holder = 0;
  std::uint8_t state = 0;
  std::vector<Pos> points;
  TVN_FIELDS(GangPath, TVN_AS(f_4c, wounds), TVN_AS(f_50, weeks_held), TVN_AS(f_54, talked), TVN_AS(f_08, holder),
             TVN_AS(f_55, state), points)
};

}  // namespace formats::save::objects::person
