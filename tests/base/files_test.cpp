#include "base/files.hpp"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <limits>
#include <vector>

#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;

// What is not a regular file is refused before it is opened, so that a pipe
// without a writer or an endless device cannot hold or flood the reader; a
// link is followed to what it names.
TEST(OutsideFiles, OnlyRegularFilesAreRead) {
  test_support::TempDir t;
  const fs::path fifo = t / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directory(t / "folder");
  const fs::path sock = t / "sock";
  const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, sock.c_str(), sizeof addr.sun_path - 1);
  ASSERT_EQ(::bind(s, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
  fs::create_symlink("/dev/zero", t / "zero");
  fs::create_symlink(fifo, t / "to-pipe");
  t.write("file", "abc");
  fs::create_symlink(t / "file", t / "to-file");
  struct Case {
    fs::path p;
    const char* why;  // none: read
    const char* what;
  } cases[] = {
      {fifo, "not a regular file (a pipe)", "a pipe"},
      {t / "to-pipe", "not a regular file (a pipe)", "a pipe"},
      {t / "folder", "Is a directory", "a folder"},
      {sock, "not a regular file (a socket)", "a socket"},
      {t / "zero", "not a regular file (a device)", "a device"},
      {t / "none", "No such file or directory", ""},
      {t / "file", nullptr, ""},
      {t / "to-file", nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.p.string());
    auto got = base::read_regular_bytes(c.p, 1 << 20);
    EXPECT_EQ(base::not_regular(c.p), c.what);
    if (!c.why) {
      ASSERT_TRUE(got) << got.error();
      EXPECT_EQ(std::string(got->begin(), got->end()), "abc");
      continue;
    }
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error(), c.why);
    EXPECT_EQ(base::read_regular(c.p, 1 << 20).error(), c.why);
  }
  ::close(s);
}

// A file larger than its bound is refused from its size before anything is
// read (a sparse file of 3 GB costs nothing), and one whose size says less
// than it holds is cut off at the bound.
TEST(OutsideFiles, BoundsHoldWhateverTheSizeSays) {
  test_support::TempDir t;
  const fs::path big = t.write("big", "");
  fs::resize_file(big, std::uintmax_t{3} << 30);
  auto r = base::read_regular_bytes(big, 1 << 20);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "too large: 3221225472 bytes, at most 1048576");
  auto prefix = base::read_regular_bytes(big, 4096, base::Over::prefix);
  ASSERT_TRUE(prefix) << prefix.error();
  EXPECT_EQ(prefix->size(), 4096u);

  // The system's files of size 0 hold text all the same.
  auto lies = base::read_regular_bytes("/proc/self/status", 16);
  ASSERT_FALSE(lies);
  EXPECT_EQ(lies.error(), "too large: more than 16 bytes");
  auto whole = base::read_regular_bytes("/proc/self/status", 1 << 20);
  ASSERT_TRUE(whole) << whole.error();
  EXPECT_GT(whole->size(), 16u);

  const fs::path exact = t.write("exact", std::string(100, 'x'));
  EXPECT_TRUE(base::read_regular_bytes(exact, 100));
  EXPECT_EQ(base::read_regular_bytes(exact, 99).error(), "too large: 100 bytes, at most 99");
}

// An open file read whole: every byte as on disk, whatever the size against
// the first room (64 KiB when the size is not known) and the bound; a file
// that ends before the size it had when opened is an error, never bytes unset.
TEST(OutsideFiles, ReadsWholeFilesAndRefusesOnesThatShrank) {
  test_support::TempDir t;
  std::vector<std::uint8_t> bytes(200'000);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
  const fs::path p = t.write("f.bin", bytes);
  struct Case {
    std::size_t on_disk;   // bytes of the file
    std::uint64_t size;    // the size it had when opened (0: not known)
    std::size_t limit;
    base::Over over;
    std::size_t read;      // bytes read; 0 with `shrank` or `refused`
    bool shrank;
    bool refused;
  };
  using base::Over;
  const std::size_t ALL = std::numeric_limits<std::size_t>::max();
  for (const Case& c : {Case{0, 0, ALL, Over::refuse, 0, false, false}, Case{1, 1, ALL, Over::refuse, 1, false, false},
                        Case{65536, 0, ALL, Over::refuse, 65536, false, false},
                        Case{200'000, 0, ALL, Over::refuse, 200'000, false, false},
                        Case{200'000, 200'000, ALL, Over::refuse, 200'000, false, false},
                        Case{200'000, 1000, ALL, Over::refuse, 200'000, false, false},  // it grew
                        Case{200'000, 200'000, 4096, Over::prefix, 4096, false, false},
                        Case{200'000, 0, 100'000, Over::prefix, 100'000, false, false},
                        Case{200'000, 0, 100'000, Over::refuse, 0, false, true},
                        Case{200'000, 1000, 100'000, Over::refuse, 0, false, true},  // grew past the bound
                        Case{40, 100, ALL, Over::refuse, 0, true, false}, Case{0, 100, ALL, Over::refuse, 0, true, false},
                        Case{199'999, 200'000, ALL, Over::refuse, 0, true, false},
                        Case{3000, 200'000, 4096, Over::prefix, 0, true, false}}) {
    SCOPED_TRACE(testing::Message() << c.on_disk << " bytes, size " << c.size << ", limit " << c.limit);
    fs::resize_file(p, c.on_disk);
    const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    auto got = base::read_open(fd, c.size, c.limit, c.over);
    ::close(fd);
    if (c.shrank) {
      ASSERT_FALSE(got);
      EXPECT_EQ(got.error(), "the file ended after " + std::to_string(c.on_disk) + " of its " +
                                 std::to_string(std::min<std::uint64_t>(c.size, c.limit)) +
                                 " bytes (it changed while it was read)");
    } else if (c.refused) {
      ASSERT_FALSE(got);
      EXPECT_EQ(got.error(), "too large: more than " + std::to_string(c.limit) + " bytes");
    } else {
      ASSERT_TRUE(got) << got.error();
      EXPECT_TRUE(std::ranges::equal(*got, std::span(bytes).first(c.read)));
    }
    t.write("f.bin", bytes);
  }
}

}  // namespace
