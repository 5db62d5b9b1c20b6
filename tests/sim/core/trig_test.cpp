#include "sim/core/trig.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using sim::core::trig::Tables;

// The numbers a script prints.
std::vector<long long> numbers(const char* script) {
  std::vector<long long> got;
  std::FILE* p = ::popen(script, "r");
  if (!p) return got;
  long long v = 0;
  while (std::fscanf(p, "%lld", &v) == 1) got.push_back(v);
  ::pclose(p);
  return got;
}

// Every sine table in order, then the cosines and the tangents.
void expect_tables(const std::vector<long long>& got) {
  const Tables t = Tables::build();
  std::vector<long long> want;
  for (const auto& s : t.sines) want.insert(want.end(), s.begin(), s.end());
  want.insert(want.end(), t.cosines.begin(), t.cosines.end());
  want.insert(want.end(), t.tangents.begin(), t.tangents.end());
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << "entry " << i;
}

TEST(Trig, KnownEntries) {
  const Tables t = Tables::build();
  const auto& s = t.sine_256();
  EXPECT_EQ(s[0], 0);
  EXPECT_EQ(s[64], 65536);
  EXPECT_EQ(s[128], 0);
  EXPECT_EQ(s[192], -65536);
  EXPECT_EQ(s[320], 1609);
  EXPECT_EQ(t.tangents[0], 0);
  EXPECT_EQ(t.tangents[1], 1608);
  EXPECT_EQ(t.tangents[32], 65536);
  EXPECT_EQ(t.cosines[0], 65536);
  // The two-step table: sin 0 and sin pi, then zeros, then tan(pi / 2).
  EXPECT_EQ(t.sines[0][0], 0);
  EXPECT_EQ(t.sines[0][1], 0);
  EXPECT_EQ(t.sines[0][2], 0);
  EXPECT_EQ(t.sines[0][319], 0);
  EXPECT_EQ(t.sines[0][320], INT32_MIN);  // tan just past a quarter turn, saturated
}

// The tables as an outside computation with the same ten-decimal pi gives them.
TEST(Trig, MatchesAnOutsideComputation) {
  if (std::system("python3 -c 'pass' >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 not found";
  const char* script =
      "python3 -c '\n"
      "import math\n"
      "P=3.1415926536\n"
      "def sat(v):\n"
      " if v!=v: return 0\n"
      " return max(-2147483648, min(2147483647, int(v)))\n"
      "def near(v): return sat(v+0.5 if v>0 else (v-0.5 if v<0 else v))\n"
      "for k in range(8):\n"
      " n=2<<k\n"
      " t=[0]*321\n"
      " for j in range(n+n//4): t[j]=near(math.sin(j*P/(n//2))*65536.0)\n"
      " t[320]=near(math.tan(P/n)*131072.0)\n"
      " print(*t)\n"
      "print(*[sat(math.cos(j*P*0.0078125)*65536.0) for j in range(33)])\n"
      "print(*[sat(math.tan(j*P*0.0078125)*65536.0) for j in range(33)])\n"
      "'";
  expect_tables(numbers(script));
}

// The tables against the exact values: every entry of `build` is the
// rounding of the high-precision value, and none lies within 1e-9 of a
// rounding boundary (so the C library's sin, cos and tan cannot round it
// the other way on another machine).
TEST(Trig, MatchesHighPrecisionWithMargin) {
  if (std::system("python3 -c 'import mpmath' >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 with mpmath not found";
  const char* script =
      "python3 -c '\n"
      "from mpmath import mp, mpf, sin, cos, tan, floor, nint\n"
      "mp.dps = 50\n"
      "P = mpf(\"3.1415926536\")\n"
      "LIM = 2147483647\n"
      "margin = mpf(1)\n"
      "def cut(v):\n"
      " global margin\n"
      " f = abs(v) - floor(abs(v))\n"
      " if v != 0 and f != 0: margin = min(margin, f, 1 - f)\n"
      " return max(-LIM - 1, min(LIM, int(v)))\n"
      "def near(v):\n"
      " global margin\n"
      " f = abs(v) - floor(abs(v))\n"
      " margin = min(margin, abs(f - mpf(1) / 2))\n"
      " return cut(v + mpf(1) / 2 if v > 0 else (v - mpf(1) / 2 if v < 0 else v))\n"
      "out = []\n"
      "for k in range(8):\n"
      " n = 2 << k\n"
      " t = [0] * 321\n"
      " for j in range(n + n // 4): t[j] = near(sin(j * P / (n // 2)) * 65536)\n"
      " t[320] = near(tan(P / n) * 131072) if n > 2 else -LIM - 1\n"
      " out += t\n"
      "out += [cut(cos(j * P / 128) * 65536) for j in range(33)]\n"
      "out += [cut(tan(j * P / 128) * 65536) for j in range(33)]\n"
      "print(1 if margin > mpf(10) ** -9 else 0)\n"
      "print(*out)\n"
      "'";
  std::vector<long long> got = numbers(script);
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.front(), 1) << "an entry lies within 1e-9 of a rounding boundary";
  got.erase(got.begin());
  expect_tables(got);
}

}  // namespace
