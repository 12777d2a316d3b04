// Our frame encoder against giflib's EGifPutLine over every frame of the real test images, in one run.
// Both write the same file: a 256-entry global colour table, code size 8, the transparency extension
// where the frame has one. Prints our time / giflib's and our size / giflib's.
#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "anigif/gif_encoder.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

struct Frame {
  int width = 0, height = 0;
  Bytes indices;
  std::vector<std::uint32_t> palette;
  bool transparent = false;
  std::uint8_t transparent_index = 0;
};

struct Corpus {
  std::vector<Frame> frames;
  std::size_t pixels = 0;
};

void LoadFile(const fs::path& path, Corpus* corpus) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (!gif) return;
  if (DGifSlurp(gif) == GIF_OK) {
    for (int i = 0; i < gif->ImageCount; ++i) {
      const SavedImage& image = gif->SavedImages[i];
      Frame f;
      f.width = image.ImageDesc.Width;
      f.height = image.ImageDesc.Height;
      if (f.width <= 0 || f.height <= 0) continue;
      f.indices.assign(image.RasterBits, image.RasterBits + static_cast<std::size_t>(f.width) * f.height);
      const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
      for (int c = 0; map && c < map->ColorCount; ++c)
        f.palette.push_back(map->Colors[c].Red << 16 | map->Colors[c].Green << 8 | map->Colors[c].Blue);
      GraphicsControlBlock gcb;
      if (DGifSavedExtensionToGCB(gif, i, &gcb) == GIF_OK && gcb.TransparentColor != NO_TRANSPARENT_COLOR) {
        f.transparent = true;
        f.transparent_index = static_cast<std::uint8_t>(gcb.TransparentColor);
      }
      corpus->pixels += f.indices.size();
      corpus->frames.push_back(std::move(f));
    }
  }
  DGifCloseFile(gif, &error);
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

std::size_t EncodeOurs(const Frame& f) {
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
  return out.size();
}

int WriteToMemory(GifFileType* gif, const GifByteType* buf, int len) {
  auto* out = static_cast<Bytes*>(gif->UserData);
  out->insert(out->end(), buf, buf + len);
  return len;
}

// giflib writing the same file; `native_bits` lets it size the colour table (and so the code size)
// to the palette instead, for the size comparison only.
std::size_t EncodeGiflib(const Frame& f, bool native_bits = false) {
  Bytes out;
  out.reserve(static_cast<std::size_t>(f.width) * f.height + 800);
  int error = 0;
  GifFileType* gif = EGifOpen(&out, WriteToMemory, &error);
  int bits = 8;
  if (native_bits)
    for (bits = 1; bits < 8 && (1u << bits) < f.palette.size(); ++bits) {
    }
  GifColorType colours[256] = {};
  for (std::size_t c = 0; c < f.palette.size() && c < 256; ++c)
    colours[c] = {static_cast<GifByteType>(f.palette[c] >> 16), static_cast<GifByteType>(f.palette[c] >> 8),
                  static_cast<GifByteType>(f.palette[c])};
  ColorMapObject* map = GifMakeMapObject(1 << bits, colours);
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, f.width, f.height, bits, 0, map);
  if (f.transparent) {
    GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 0, f.transparent_index};
    GifByteType ext[4];
    EGifGCBToExtension(&gcb, ext);
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext);
  }
  EGifPutImageDesc(gif, 0, 0, f.width, f.height, false, nullptr);
  for (int y = 0; y < f.height; ++y)
    EGifPutLine(gif, const_cast<GifPixelType*>(f.indices.data() + static_cast<std::size_t>(y) * f.width), f.width);
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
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
    ours += EncodeOurs(f);
    giflib += EncodeGiflib(f);
    giflib_native += EncodeGiflib(f, true);
  }
  std::printf("frames: %zu, pixels: %zu\n", corpus.frames.size(), corpus.pixels);
  const double t_ours = reporter.times["BM_EncodeFrames_Ours"];
  const double t_giflib = reporter.times["BM_EncodeFrames_Giflib"];
  if (t_ours > 0 && t_giflib > 0) std::printf("time ratio ours/giflib: %.3f\n", t_ours / t_giflib);
  std::printf("size ratio ours/giflib: %.4f (%zu / %zu bytes)\n", static_cast<double>(ours) / giflib, ours, giflib);
  std::printf("size ratio ours/giflib with palette-sized code width: %.4f (%zu bytes)\n",
              static_cast<double>(ours) / giflib_native, giflib_native);
  return 0;
}
