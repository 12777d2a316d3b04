/*
 * Builds a chat table whose client starts with the item plug-in stopped; a test calls Plugin() to
 * put the scripted library in the temporary program folder, then changes its answers before
 * letting the client call it.
 */
#pragma once
// A seated loopback table whose program folder holds the stand-in plug-in library.

#include <QTemporaryDir>
#include <memory>

#include "chat_table.h"
#include "plugin/item_plugin_link.h"
#include "scripted_plugin.h"
#include "state/client.h"

namespace plugin_testing {

// A GetBaoInfo answer: True, every output filled in the shapes the client accepts unless a test
// changes one.
inline int32_t ChestLayoutAnswer(mj_var* a, int32_t, mj_var* r, int32_t chestRows = 15) {
  std::vector<double> positions;
  // Five positions to a line, 60 apart across and 80 down: k = 7 gives (220, 280), and 15 rows
  // fill three lines.
  for (int k = 0; k < chestRows; ++k) positions.insert(positions.end(), {100.0 + 60 * (k % 5), 200.0 + 80 * (k / 5)});
  SetNumbers(a[0], MJ_I32, chestRows, 2, positions);
  SetNumbers(a[1], MJ_I32, 2, 0, {500, 300});
  SetNumbers(a[2], MJ_I32, 4, 2, {400, 600, 800, 350, 450, 50, 40, 330});
  SetNumbers(a[3], MJ_I32, 2, 0, {512, 120});
  SetNumbers(a[4], MJ_I16, 2, 0, {100, 4});
  SetPicture(a[5], QByteArray("GIF89a"));
  SetNumbers(a[6], MJ_I32, 2, 0, {50, 40});
  SetPicture(a[7], QByteArray("GIF89a"));
  SetNumbers(a[8], MJ_I32, 2, 0, {30, 30});
  SetBool(*r, true);
  return 0;
}

struct PluginTable : ChatTable {
  PluginTable() {
    InstallItemPluginControls(client);
    client.connection.ProgramFolder = folder.path();
    client.connection.LoginPassword = QStringLiteral("secret");
    client.connection.ItemPluginArg = -7;
    client.hand.TableInputEnabled = -1;
    client.social.ItemPluginState = PluginStopped;
  }
  // The base's client outlives this struct's members, so its link is dropped here, before plugin
  // unloads the library and folder is removed.
  ~PluginTable() { client.social.ItemPlugin.reset(); }
  ScriptedPlugin& Plugin(const char* library = FAKE_PLUGIN) {
    plugin = std::make_unique<ScriptedPlugin>(folder.path(), library);
    // The key has to match the spelling in AllMethods(), as the lookup is case-sensitive.
    plugin->answers["getbaoinfo"] = [](mj_var* a, int32_t n, mj_var* r) { return ChestLayoutAnswer(a, n, r); };
    return *plugin;
  }
  QTemporaryDir folder;
  std::unique_ptr<ScriptedPlugin> plugin;
};

}  // namespace plugin_testing
