// The layers of docs/architecture.md hold: every #include "…" under src/ names the including file's
// own folder or one of the folders its layer may use.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Layer {
  int rank = 0;
  // Each folder the layer may use, with the reason the table gives beside it ("" for none).
  std::map<std::string, std::string> mayUse;
};

std::string Trimmed(const std::string& text) {
  const auto b = text.find_first_not_of(" \t");
  const auto e = text.find_last_not_of(" \t");
  return b == std::string::npos ? std::string() : text.substr(b, e - b + 1);
}

// The rows of the layer table: | rank | `folder/` | what it holds | may use |, the last a list of
// "folder" or "folder (reason)" separated by commas.
std::map<std::string, Layer> ReadLayers(const fs::path& doc) {
  std::map<std::string, Layer> layers;
  std::ifstream in(doc);
  const std::regex row(R"(^\|\s*(\d+)\s*\|\s*`([a-z_]+)/`\s*\|[^|]*\|\s*([^|]*)\|\s*$)");
  const std::regex grant(R"(\s*([a-z_]+)\s*(?:\(([^()]*)\))?\s*(?:,|$))");
  std::string line;
  while (std::getline(in, line)) {
    std::smatch m;
    if (!std::regex_match(line, m, row)) continue;
    Layer layer;
    layer.rank = std::stoi(m[1]);
    const std::string uses = m[3];
    for (std::sregex_iterator g(uses.begin(), uses.end(), grant), end; g != end; ++g)
      layer.mayUse[(*g)[1]] = Trimmed((*g)[2]);
    layers[m[2]] = layer;
  }
  return layers;
}

struct Include {
  std::string file;
  int line = 0;
  std::string folder;  // of the including file
  std::string target;  // first path component of the included name
};

std::vector<Include> ReadIncludes(const fs::path& src) {
  std::vector<Include> found;
  const std::regex include(R"(^\s*#\s*include\s*"([^"/]+)/[^"]*")");
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    const std::string rel = fs::relative(entry.path(), src).string();
    std::ifstream in(entry.path());
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
      ++number;
      std::smatch m;
      if (std::regex_search(text, m, include))
        found.push_back({"src/" + rel, number, rel.substr(0, rel.find('/')), m[1]});
    }
  }
  return found;
}

const fs::path kRoot = MJ_SOURCE_DIR;

TEST(IncludeOrder, EveryFolderOfSrcIsALayerThatUsesOnlyLayersAboveIt) {
  const auto layers = ReadLayers(kRoot / "docs/architecture.md");
  ASSERT_GE(layers.size(), 10u) << "docs/architecture.md has no layer table";
  for (const auto& entry : fs::directory_iterator(kRoot / "src")) {
    if (!entry.is_directory()) continue;
    const std::string folder = entry.path().filename().string();
    EXPECT_TRUE(layers.count(folder)) << "src/" << folder << "/ is not in docs/architecture.md's layer table";
  }
  for (const auto& [folder, layer] : layers) {
    for (const auto& [used, reason] : layer.mayUse) {
      const auto it = layers.find(used);
      ASSERT_NE(it, layers.end()) << folder << "/ may use " << used << "/, which is no layer";
      EXPECT_LT(it->second.rank, layer.rank) << folder << "/ may use " << used << "/, which lies below it";
    }
  }
}

TEST(IncludeOrder, NoIncludeGoesAgainstTheLayers) {
  const auto layers = ReadLayers(kRoot / "docs/architecture.md");
  const auto includes = ReadIncludes(kRoot / "src");
  ASSERT_FALSE(includes.empty());
  for (const Include& inc : includes) {
    if (inc.target == inc.folder) continue;
    const auto it = layers.find(inc.folder);
    if (it == layers.end()) continue;  // reported by the test above
    const Layer& layer = it->second;
    EXPECT_TRUE(layer.mayUse.count(inc.target))
        << inc.file << ":" << inc.line << ": " << inc.folder << "/ may not include " << inc.target << "/";
  }
}

// The table says what is used: a folder a layer may use is included by at least one of its files,
// and one included by only one or two says why beside it.
TEST(IncludeOrder, EveryGrantIsUsedAndANarrowOneSaysWhy) {
  const auto layers = ReadLayers(kRoot / "docs/architecture.md");
  std::map<std::pair<std::string, std::string>, std::set<std::string>> users;
  for (const Include& inc : ReadIncludes(kRoot / "src"))
    if (inc.target != inc.folder) users[{inc.folder, inc.target}].insert(inc.file);
  for (const auto& [folder, layer] : layers) {
    for (const auto& [used, reason] : layer.mayUse) {
      const auto files = users[{folder, used}];
      EXPECT_FALSE(files.empty()) << folder << "/ may use " << used << "/, which none of its files includes";
      if (!files.empty() && files.size() <= 2) {
        EXPECT_FALSE(reason.empty()) << folder << "/ uses " << used << "/ in " << *files.begin()
                                     << (files.size() == 2 ? " and " + *files.rbegin() : std::string())
                                     << " only: the table gives no reason";
      }
    }
  }
}

}  // namespace
