/*
 * Checks the LZW decoder by encoding generated pixels with the test library's encoder and
 * comparing what comes back. Pixels makes the input, and Decode runs a fresh decoder over the
 * codes and returns result, buffer and count together in a Decoded. The last test feeds cut,
 * surplus and hand-packed bit streams to reach the failure results.
 */
#include <gtest/gtest.h>

#include <memory>

#include "anigif/lzw_decoder.h"
#include "gif_builder.h"

namespace {

using anigif::LzwDecoder;
using anigif::LzwResult;
using gif_test::LzwEncode;
using gif_test::LzwOptions;

// Pixels with runs and noise, so the table fills and codes reach 12 bits.
std::vector<uint8_t> Pixels(size_t n, int minCodeSize, uint32_t seed) {
  std::vector<uint8_t> p(n);
  const uint32_t colours = 1u << minCodeSize;
  for (size_t i = 0; i < n; ++i) {
    // Unsigned arithmetic wraps, so a seed gives the same pixels on every run.
    seed = seed * 1103515245u + 12345u;
    // Roughly one pixel in three copies its left neighbour, which makes the runs; the i > 0 test
    // keeps the first pixel from reading before the buffer.
    p[i] = (seed >> 20) % 3 == 0 && i > 0 ? p[i - 1] : static_cast<uint8_t>((seed >> 16) % colours);
  }
  return p;
}

struct Decoded {
  LzwResult result;
  std::vector<uint8_t> out;
  size_t written;
};

Decoded Decode(int minCodeSize, const std::vector<uint8_t>& data, size_t outSize) {
  auto decoder = std::make_unique<LzwDecoder>();
  // The 0xEE filling shows which bytes the decoder set: the truncation test expects zeros after
  // the last pixel, so the decoder has to write them itself.
  Decoded d{LzwResult::Ok, std::vector<uint8_t>(outSize, 0xEE), 0};
  d.result = decoder->Decode(minCodeSize, data.data(), data.size(), d.out.data(), outSize, d.written);
  return d;
}

TEST(LzwDecoder, RoundTripsEveryCodeSizeAndStreamForm) {
  struct Form {
    const char* name;
    LzwOptions options;
  };
  const Form forms[] = {
      {"clear first, end code, clear when full", {}},
      {"no first clear", {.initialClear = false}},
      {"no end code", {.endCode = false}},
      {"full table without a clear", {.clearWhenFull = false}},
  };
  for (int mcs = 1; mcs <= 8; ++mcs)
    for (const Form& form : forms) {
      SCOPED_TRACE(std::string(form.name) + ", code size " + std::to_string(mcs));
      const auto pixels = Pixels(40000, mcs, 17u * mcs);
      const Decoded d = Decode(mcs, LzwEncode(pixels, mcs, form.options), pixels.size());
      EXPECT_EQ(d.result, LzwResult::Ok);
      EXPECT_EQ(d.written, pixels.size());
      EXPECT_TRUE(d.out == pixels);
    }
}

TEST(LzwDecoder, KwKwKRunsOfOneColour) {
  for (size_t n : {1u, 2u, 3u, 6u, 100u, 70000u}) {
    // In a run the encoder can send a code the decoder is only about to define. For 3 pixels at
    // code size 2 that is 3, then 6, where 6 must be read as the previous string plus its own
    // first pixel: 1 + 2 pixels.
    const std::vector<uint8_t> pixels(n, 3);
    const Decoded d = Decode(2, LzwEncode(pixels, 2), n);
    EXPECT_EQ(d.result, LzwResult::Ok) << n;
    EXPECT_TRUE(d.out == pixels) << n;
  }
}

TEST(LzwDecoder, TruncationCorruptionAndLimits) {
  const auto pixels = Pixels(5000, 4, 5);
  const auto data = LzwEncode(pixels, 4);
  {
    SCOPED_TRACE("data ends early: the pixels before are kept");
    const std::vector<uint8_t> cut(data.begin(), data.begin() + data.size() / 2);
    const Decoded d = Decode(4, cut, pixels.size());
    EXPECT_EQ(d.result, LzwResult::Truncated);
    // Without a pixel decoded, the comparison below would pass on an empty range.
    ASSERT_GT(d.written, 0u);
    EXPECT_TRUE(std::equal(d.out.begin(), d.out.begin() + d.written, pixels.begin()));
    EXPECT_TRUE(std::all_of(d.out.begin() + d.written, d.out.end(), [](uint8_t b) { return b == 0; }))
        << "the pixels not decoded are index 0";
  }
  {
    SCOPED_TRACE("more data than pixels: decoding stops at the last pixel");
    const Decoded d = Decode(4, data, 1000);
    EXPECT_EQ(d.result, LzwResult::Ok);
    EXPECT_EQ(d.written, 1000u);
    EXPECT_TRUE(std::equal(d.out.begin(), d.out.end(), pixels.begin()));
  }
  {
    SCOPED_TRACE("end code before the last pixel");
    const Decoded d = Decode(4, LzwEncode({1, 2}, 4), 10);
    EXPECT_EQ(d.result, LzwResult::Ok);
    EXPECT_EQ(d.written, 2u);
  }
  // Codes of 3 bits (code size 2): clear 4, end 5, first free 6.
  gif_test::BitWriter w;
  w.Put(4, 3);
  w.Put(7, 3);  // a first code beyond the literals
  w.Flush();
  EXPECT_EQ(Decode(2, w.bytes, 4).result, LzwResult::BadCode);
  gif_test::BitWriter beyond;
  beyond.Put(4, 3);
  beyond.Put(1, 3);
  // The first code after a clear adds no entry, so 6 is still free here. A 6 would be the run case
  // and valid, but 7 is not.
  beyond.Put(7, 3);  // the next free code is 6: 7 is past the table
  beyond.Flush();
  const Decoded bad = Decode(2, beyond.bytes, 4);
  EXPECT_EQ(bad.result, LzwResult::BadCode);
  EXPECT_EQ(bad.written, 1u);
  EXPECT_EQ(Decode(0, data, 10).result, LzwResult::BadCodeSize);
  EXPECT_EQ(Decode(9, data, 10).result, LzwResult::BadCodeSize);
  // No data at all counts as truncated, not as a bad code.
  EXPECT_EQ(Decode(4, {}, 10).result, LzwResult::Truncated);
}

}  // namespace
