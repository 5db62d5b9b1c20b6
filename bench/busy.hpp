#pragma once
// Keeps every processor of the process busy with spinning threads while it
// lives, for benchmarks of banded jobs on a loaded machine.
#include <atomic>
#include <thread>
#include <vector>

#include "base/pool.hpp"

namespace bench {

class BusyMachine {
 public:
  BusyMachine() {
    const std::size_t n = std::max<std::size_t>(1, base::pool::hardware_threads());
    for (std::size_t i = 0; i < n; ++i) {
      threads_.emplace_back([this] {
        std::uint64_t x = 1;
        while (!stop_.load(std::memory_order_relaxed)) {
          for (int k = 0; k < 1000; ++k) x = x * 6364136223846793005ull + 1442695040888963407ull;
        }
        sink_.fetch_add(x, std::memory_order_relaxed);
      });
    }
  }
  BusyMachine(const BusyMachine&) = delete;
  BusyMachine& operator=(const BusyMachine&) = delete;
  ~BusyMachine() {
    stop_ = true;
    for (auto& t : threads_) t.join();
  }
  std::size_t threads() const { return threads_.size(); }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<std::uint64_t> sink_{0};
  std::vector<std::thread> threads_;
};

}  // namespace bench
