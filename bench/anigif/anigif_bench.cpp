// Decoding every frame of each test image: our load (scan, one-image GIFs, LZW, strip) against
// giflib's DGifSlurp in the same run. Prints per file and in total our time / giflib's time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "anigif/gif_reader.h"
#include "giflib_peer.h"

namespace {

void OursDecode(benchmark::State& state, const std::vector<uint8_t>* bytes) {
  anigif::DecodeAllHost host;
  for (auto _ : state) {
    anigif::GifModel model;
    model.SourceBytes = *bytes;
    benchmark::DoNotOptimize(anigif::LoadGif(model, host));
    benchmark::DoNotOptimize(model.Strip.Pixels.data());
  }
}

void GiflibDecode(benchmark::State& state, const std::vector<uint8_t>* bytes) {
  for (auto _ : state) {
    std::vector<uint8_t> copy = *bytes;  // ours copies the file into the model too
    // DGifOpen and DGifSlurp; the handle calls DGifCloseFile at the end of the iteration.
    const giflib_peer::Slurped theirs = giflib_peer::SlurpFromMemory(copy);
    benchmark::DoNotOptimize(theirs.slurped);
  }
}

// Collects each run's time per iteration, then prints the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      const std::string name = r.benchmark_name();
      const auto slash = name.find('/');
      times_[name.substr(slash + 1)][name.substr(0, slash)] = r.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRatios() const {
    double ours = 0, theirs = 0;
    std::printf("\n%-45s %12s %12s %8s\n", "file", "ours ns", "giflib ns", "ratio");
    for (const auto& [file, t] : times_) {
      if (!t.count("ours") || !t.count("giflib")) continue;
      const double a = t.at("ours"), b = t.at("giflib");
      ours += a;
      theirs += b;
      std::printf("%-45s %12.0f %12.0f %8.3f\n", file.c_str(), a, b, a / b);
    }
    if (theirs > 0) std::printf("%-45s %12.0f %12.0f %8.3f\n", "total", ours, theirs, ours / theirs);
  }

 private:
  std::map<std::string, std::map<std::string, double>> times_;
};

}  // namespace

int main(int argc, char** argv) {
  const char* root = std::getenv("MJ_SOURCE_DIR");
  const std::filesystem::path dir = std::filesystem::path(root ? root : MJ_DEFAULT_SOURCE_DIR) / "tests/data/gif";
  std::map<std::string, std::vector<uint8_t>> files;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    if (e.path().extension() != ".gif") continue;  // the real images, not the tiny artificial ones
    std::ifstream in(e.path(), std::ios::binary);
    files[e.path().filename().string()] = {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  for (const auto& [name, bytes] : files) {
    benchmark::RegisterBenchmark(("ours/" + name).c_str(), OursDecode, &bytes);
    benchmark::RegisterBenchmark(("giflib/" + name).c_str(), GiflibDecode, &bytes);
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
