// The pieces that make the game the same on both standard libraries: number
// text and the shared-pointer slot. The portable paths, which the browser
// build uses, must give what the desktop's standard library gives.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <string_view>

#include "engine/AtomicShared.h"
#include "engine/Number.h"

namespace {

// Runs one of the two formatters, so that a test can compare their texts. FormatFloat returns the
// end of what it wrote, and the string is built from that range without relying on a closing zero.
std::string Shortest(float v, bool portable) {
  char buffer[64];
  char* end = portable ? engine::portable::FormatFloat(buffer, buffer + sizeof buffer, v)
                       : engine::FormatFloat(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, end);
}

}  // namespace

TEST(Number, ParsingAcceptsWhatFromCharsAcceptsAndNothingElse) {
  struct Case {
    const char* text;
    bool ok;
    float value;
  };
  const float inf = std::numeric_limits<float>::infinity();
  // The whole text must be a number: "1e" and "1 " are refused although each starts with one. A
  // leading plus, spaces and hex are refused too, and 1e60 is beyond the largest float, about
  // 3.4e38.
  for (const Case& c : {Case{"0", true, 0.0f}, Case{"-1.5", true, -1.5f}, Case{"360.5", true, 360.5f},
                        Case{".5", true, 0.5f}, Case{"5.", true, 5.0f}, Case{"1e3", true, 1000.0f},
                        Case{"2.5E-2", true, 0.025f}, Case{"1e+2", true, 100.0f}, Case{"inf", true, inf},
                        Case{"-Infinity", true, -inf}, Case{"", false, 0}, Case{"+1", false, 0},
                        Case{" 1", false, 0}, Case{"1 ", false, 0}, Case{"0x10", false, 0}, Case{"1e", false, 0},
                        Case{"1e+", false, 0}, Case{"-", false, 0}, Case{".", false, 0}, Case{"1,5", false, 0},
                        Case{"1e60", false, 0}, Case{"abc", false, 0}, Case{"--1", false, 0}}) {
    for (bool portable : {false, true}) {
      // No row expects 42, so a parser that writes to the value before it refuses the text is
      // caught.
      float v = 42.0f;
      const bool ok = portable ? engine::portable::ParseFloat(c.text, v) : engine::ParseFloat(c.text, v);
      EXPECT_EQ(ok, c.ok) << '"' << c.text << "\" portable=" << portable;
      if (c.ok && ok) {
        EXPECT_EQ(v, c.value) << c.text;
      }
      if (!ok) {
        EXPECT_EQ(v, 42.0f) << "a refused text leaves the value alone: " << c.text;
      }
    }
  }
  // NaN is unequal even to itself, so it cannot go through the table's comparison and is checked
  // here.
  float nan = 0.0f;
  EXPECT_TRUE(engine::portable::ParseFloat("nan", nan));
  EXPECT_TRUE(std::isnan(nan));
  double d = 0.0;
  EXPECT_TRUE(engine::portable::ParseDouble("0.1", d));
  EXPECT_EQ(d, 0.1);
}

TEST(Number, ShortestTextReadsBackAndMatchesTheStandardLibrary) {
  for (float v : {0.0f, 640.0f, 360.5f, 0.1f, -0.25f, 1e20f, 1.5e-7f, 123.456f, 1e-3f, 100.0f, 3.14159274f}) {
    EXPECT_EQ(Shortest(v, true), Shortest(v, false)) << v;
  }
  // Throws land anywhere on the screen: every such coordinate reads back
  // exactly, in the same text as the standard library writes.
  std::mt19937 gen(7);
  for (int i = 0; i < 20000; ++i) {
    // The coordinates run from -500 to about 3623.7, since 399999 / 97 is about 4123.7. Dividing
    // by 97 gives mostly long fractions, which try the formatter harder than round numbers would.
    const float v = static_cast<float>(gen() % 400000u) / 97.0f - 500.0f;
    const std::string text = Shortest(v, true);
    ASSERT_EQ(text, Shortest(v, false)) << v;
    float back = 0.0f;
    ASSERT_TRUE(engine::ParseFloat(text, back));
    // The comparison is exact on purpose: one digit too few in the text could read back as a
    // neighbouring float.
    ASSERT_EQ(back, v) << text;
  }
}

TEST(Number, FixedDecimalsMatchTheStandardLibrary) {
  // The values include awkward cases: -2.5 with 0 decimals is an exact tie between -2 and -3, and
  // -0.0004 with 3 decimals rounds to zero but still has a sign to settle.
  for (double v : {0.0, 1.0 / 3.0, -2.5, 0.125, 1234.56789, -0.0004}) {
    for (int decimals : {0, 3, 6}) {
      char a[64];
      char b[64];
      const std::string mine(a, engine::portable::FormatFixed(a, a + sizeof a, v, decimals));
      const std::string theirs(b, engine::FormatFixed(b, b + sizeof b, v, decimals));
      EXPECT_EQ(mine, theirs) << v << " with " << decimals;
    }
  }
}

TEST(AtomicShared, TheLockedSlotSwapsOnlyOnTheExpectedValue) {
  engine::LockedShared<const int> slot;
  EXPECT_EQ(slot.load(), nullptr);
  auto one = std::make_shared<const int>(1);
  auto two = std::make_shared<const int>(2);
  // The empty pointer matches the empty slot, so the first swap goes through.
  std::shared_ptr<const int> expected;
  // A weak exchange may in general fail without cause, but this test calls it once without a retry
  // loop, so the locked slot must succeed whenever the values match.
  EXPECT_TRUE(slot.compare_exchange_weak(expected, one));
  EXPECT_EQ(slot.load(), one);
  expected = two;  // stale
  EXPECT_FALSE(slot.compare_exchange_weak(expected, two));
  EXPECT_EQ(expected, one) << "a failed swap hands back what the slot holds";
  // The failed call has already put the current value into expected, so the retry needs no new
  // load.
  EXPECT_TRUE(slot.compare_exchange_weak(expected, two));
  EXPECT_EQ(*slot.load(), 2);
  slot.store(nullptr);
  EXPECT_EQ(slot.load(), nullptr);
  // expected still shares ownership of one after the last swap; it has to let go first, or the
  // count below would be 2.
  expected.reset();
  EXPECT_EQ(one.use_count(), 1) << "the slot lets go of what it no longer holds";
}
