// Our frame encoder against giflib's EGifPutLine over every frame of the real test images, in one run.
// Both write the same file: a 256-entry global colour table, code size 8, the transparency extension
// where the frame has one. Prints our time / giflib's and our size / giflib's.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "anigif/gif_encoder.h"
#include "giflib_peer.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

using Frame = giflib_peer::Frame;

struct Corpus {
  std::vector<Frame> frames;
  std::size_t pixels = 0;
};

void LoadFile(const fs::path& path, Corpus* corpus) {
  std::ifstream in(path, std::ios::binary);
  const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const giflib_peer::Slurped theirs = giflib_peer::SlurpFromMemory(bytes);
  if (!theirs.slurped) return;
  for (Frame& f : giflib_peer::Frames(theirs.gif.get())) {
    if (f.width <= 0 || f.height <= 0) continue;
    corpus->pixels += f.indices.size();
    corpus->frames.push_back(std::move(f));
  }
}

const Corpus& TheCorpus() {
  static const Corpus corpus = [] {
    Corpus c;
    const char* root = std::getenv("MJ_SOURCE_DIR");
    const fs::path dir = fs::path(root ? root : MJ_DEFAULT_SOURCE_DIR) / "tests" / "data" / "gif";
    for (const auto& entry : fs::directory_iterator(dir))  // the real images, not the artificial ones
      if (entry.path().extension() == ".gif") LoadFile(entry.path(), &c);
    return c;
  }();
  return corpus;
}

// FNV-1a over every file our encoder writes: a change to the encoder that keeps this keeps its bytes.
std::uint64_t digest = 14695981039346656037ull;

std::size_t EncodeOurs(const Frame& f, bool fold = false) {
  anigif::EncoderFrame view;
  view.width = f.width;
  view.height = f.height;
  view.top_row = f.indices.data();
  view.row_step = f.width;
  view.palette = f.palette.data();
  view.colour_count = static_cast<int>(f.palette.size());
  view.transparent = f.transparent;
  view.transparent_index = f.transparent_index;
  const Bytes out = anigif::EncodeFrameGif(view);
  benchmark::DoNotOptimize(out.data());
  if (fold)
    for (const std::uint8_t b : out) digest = (digest ^ b) * 1099511628211ull;
  return out.size();
}

// giflib writing the same file; `native_bits` lets it size the colour table (and so the code size)
// to the palette instead, for the size comparison only.
std::size_t EncodeGiflib(const Frame& f, bool native_bits = false) {
  int bits = 8;
  if (native_bits)
    for (bits = 1; bits < 8 && (1u << bits) < f.palette.size(); ++bits) {
    }
  const Bytes out = giflib_peer::EncodeFrame(f, bits);
  benchmark::DoNotOptimize(out.data());
  return out.size();
}

void BM_EncodeFrames_Ours(benchmark::State& state) {
  const Corpus& corpus = TheCorpus();
  for (auto _ : state)
    for (const Frame& f : corpus.frames) EncodeOurs(f);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * corpus.pixels));
}

void BM_EncodeFrames_Giflib(benchmark::State& state) {
  const Corpus& corpus = TheCorpus();
  for (auto _ : state)
    for (const Frame& f : corpus.frames) EncodeGiflib(f);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * corpus.pixels));
}

BENCHMARK(BM_EncodeFrames_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeFrames_Giflib)->Unit(benchmark::kMillisecond);

// Keeps the time per iteration of each benchmark for the ratio printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration && !run.error_occurred)
        times[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const Corpus& corpus = TheCorpus();
  if (corpus.frames.empty()) {
    std::fprintf(stderr, "no frames found under tests/data/gif (set MJ_SOURCE_DIR)\n");
    return 1;
  }
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::size_t ours = 0, giflib = 0, giflib_native = 0;
  for (const Frame& f : corpus.frames) {
    ours += EncodeOurs(f, true);
    giflib += EncodeGiflib(f);
    giflib_native += EncodeGiflib(f, true);
  }
  std::printf("frames: %zu, pixels: %zu\n", corpus.frames.size(), corpus.pixels);
  const double t_ours = reporter.times["BM_EncodeFrames_Ours"];
  const double t_giflib = reporter.times["BM_EncodeFrames_Giflib"];
  if (t_ours > 0 && t_giflib > 0) std::printf("time ratio ours/giflib: %.3f\n", t_ours / t_giflib);
  std::printf("our files' digest: %016llx\n", static_cast<unsigned long long>(digest));
  std::printf("size ratio ours/giflib: %.4f (%zu / %zu bytes)\n", static_cast<double>(ours) / giflib, ours, giflib);
  std::printf("size ratio ours/giflib with palette-sized code width: %.4f (%zu bytes)\n",
              static_cast<double>(ours) / giflib_native, giflib_native);
  return 0;
}
