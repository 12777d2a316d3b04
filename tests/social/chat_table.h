#pragma once
// A seated table over loopback with the chat controls wired as start-up wires them, shown
// normally; the packets the client sends are read off the scripted server.

#include <QTest>

#include "loopback_table.h"
#include "platform/gbk_codec.h"
#include "social/chat_window.h"
#include "social/social_controls.h"

struct ChatTable : LoopbackTable {
  ChatTable() { InstallSocialControls(client); }
  bool Seated() {
    if (!SeatAtTable()) return false;
    form.setWindowState(Qt::WindowNoState);
    form.show();
    client.hand.TableInputEnabled = -1;
    client.hand.TableActive = -1;
    server.ClearPackets();
    return true;
  }
  void Type(const QString& text) { QTest::keyClicks(form.Chat, text); }
  void Enter() { QTest::keyClick(form.Chat, Qt::Key_Return); }
  // Runs the loop until the server has n packets (or a short while for none).
  bool Sent(int n) {
    return RunUntil([&] { return server.Packets().size() >= n; }, n == 0 ? 300 : 5000) || n == 0;
  }
  static QString TextOf(const QByteArray& p) {
    const QByteArray text = p.mid(16, 200);
    return platform::DecodeGbk(text.left(text.indexOf('\0') < 0 ? text.size() : text.indexOf('\0')));
  }
  static int Param(const QByteArray& p, int i) {
    return static_cast<qint16>((static_cast<quint8>(p[8 + 2 * i]) << 8) | static_cast<quint8>(p[9 + 2 * i]));
  }
  QStringList TalkLines() {
    QStringList out;
    const forms::ListBox& l = *ChatWindow(client).Text1;
    for (int i = 0; i < l.ListCount(); ++i) out << l.List(i);
    return out;
  }
};
