#pragma once
// Inputs written for bench/vs_ffmpeg.py, which times its peers on the same
// frames and data.
#include <cstdlib>
#include <fstream>
#include <string>

namespace bench {

// With TOLVANE_BENCH_FRAMES naming a folder, writes the values `make()`
// returns (a vector) to the file `name` there; otherwise makes nothing.
template <class Make>
bool write_for_peers(const std::string& name, Make make) {
  const char* dir = std::getenv("TOLVANE_BENCH_FRAMES");
  if (dir == nullptr || *dir == 0) return false;
  const auto values = make();
  std::ofstream(std::string(dir) + "/" + name, std::ios::binary)
      .write(reinterpret_cast<const char*>(values.data()),
             static_cast<std::streamsize>(values.size() * sizeof(values[0])));
  return true;
}

}  // namespace bench
