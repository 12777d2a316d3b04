// Replays every file of the given folders (or the given files) through the fuzz harness once.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

// Runs the fuzz entry point from an ordinary main: folders are walked recursively and only their
// regular files replayed, while any other argument is taken as a file, so a path that cannot be
// opened still runs, as empty input, and is counted.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

static void replay(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
}

int main(int argc, char** argv) {
  int count = 0;
  for (int i = 1; i < argc; ++i) {
    std::filesystem::path p(argv[i]);
    if (std::filesystem::is_directory(p)) {
      for (const auto& entry : std::filesystem::recursive_directory_iterator(p))
        if (entry.is_regular_file()) { replay(entry.path()); ++count; }
    } else {
      replay(p);
      ++count;
    }
  }
  std::printf("replayed %d inputs\n", count);
  return 0;
}
