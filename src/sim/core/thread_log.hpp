#pragma once
// A per-thread list of a run's records, kept only between `start` and
// `stop`: the traces of a run's money and orders are two of them.
#include <optional>
#include <utility>
#include <vector>

namespace sim::core {

template <class Entry>
class ThreadLog {
 public:
  // Keeps the entries from now on (what was kept is dropped).
  static void start() { log().emplace(); }
  // The entries kept since `start` or the last `take`; keeping goes on.
  static std::vector<Entry> take() {
    auto& l = log();
    if (!l) return {};
    return std::exchange(*l, {});
  }
  // Keeps nothing more.
  static void stop() { log().reset(); }
  static bool on() { return log().has_value(); }
  static void add(const Entry& e) {
    if (auto& l = log()) l->push_back(e);
  }

 private:
  static std::optional<std::vector<Entry>>& log() {
    thread_local std::optional<std::vector<Entry>> v;
    return v;
  }
};

}  // namespace sim::core
