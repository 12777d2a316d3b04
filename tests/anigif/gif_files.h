/*
 * Finds the .gif files at any depth below the data directory and reads a file's bytes into memory.
 */
#pragma once
// The GIF test images of tests/data/gif, read whole.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace gif_test {

inline std::filesystem::path GifDataDir() {
  const char* root = std::getenv("MJ_SOURCE_DIR");
  return std::filesystem::path(root ? root : MJ_DEFAULT_SOURCE_DIR) / "tests" / "data" / "gif";
}

inline std::vector<std::filesystem::path> GifFiles() {
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(GifDataDir()))
    if (e.is_regular_file() && e.path().extension() == ".gif") files.push_back(e.path());
  // Directory iteration has no fixed order; sorting makes each run visit the files alike.
  std::sort(files.begin(), files.end());
  return files;
}

inline std::vector<uint8_t> ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  // A file that cannot be opened gives an empty vector, not an error.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace gif_test
