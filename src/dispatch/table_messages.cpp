/*
 * Writes notices into the table's system box and ends the program through the platform's exit
 * object. Both ways of ending a table session go through EndProgram, which first asks whether the
 * exit has already ended, so a second call does nothing.
 */
#include "dispatch/table_messages.h"

#include "lobby/lobby_window.h"
#include "plugin/item_plugin_link.h"
#include "state/client.h"
#include "table/main_form.h"
#include "windows/exit_dialogs.h"

void SetSystemLine(Client& c, int line, const QString& text) {
  MainForm* f = c.display.form;
  // Without the form or the line the text is dropped.
  if (!f || !f->Sysmsg.Exists(line)) return;
  f->Sysmsg(line).Clear();
  f->Sysmsg(line).AddItem(text);
}

QString DepartureTime(Client& c) {
  const QTime t = c.clock().TimeOfDay();
  return QStringLiteral("%1:%2:%3").arg(t.hour()).arg(t.minute()).arg(t.second());
}

bool ReadyMarkShown(Client& c, int side) {
  MainForm* f = c.display.form;
  return f && f->OK.Exists(side) && f->OK(side).Visible();
}

void ShowOtherExitNotice(Client& c, const QString& text) { ShowOtherExitDialog(c, text); }

void EndProgram(Client& c) {
  if (!c.platform.exit->Ended()) c.platform.exit->End(0);
}

void EndAtTable(Client& c) {
  if (c.social.ItemPluginState > 0) ShutdownItemPlugin(c, 0);
  c.connection.Winsock1.Close();
  RestoreLobbyWindow(c);
  // The lobby window is back by now; after an exit the table window is no longer unloaded.
  if (c.platform.exit->Ended()) return;
  c.up.UnloadTableWindow();
  EndProgram(c);
}

void EndWatching(Client& c) {
  c.platform.boxes->Show(QStringLiteral("有用户退出，旁观结束！"));
  EndProgram(c);
}
