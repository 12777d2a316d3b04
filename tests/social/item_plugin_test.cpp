// The plug-in host over the stand-in library, and the link: the start and its states, the request
// queue, the shut-down, the bank and the video hooks.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <deque>

#include "chat_table.h"
#include "plugin/hosted_item_plugin.h"
#include "plugin/item_plugin.h"
#include "plugin/item_plugin_link.h"
#include "plugin_table.h"
#include "results/item_plugin_step.h"
#include "social/player_card.h"
#include "warning_capture.h"

namespace {

using namespace plugin_testing;

TEST(ItemPluginHost, InitdllGetsItsFifteenArgumentsByTheScreenMode) {
  // A scale of exactly 1 is reported to the plug-in as mode 1, the smaller scale as mode 2.
  for (float scaleY : {1.0f, 0.78125f}) {
    SCOPED_TRACE(scaleY);
    PluginTable t;
    ScriptedPlugin& p = t.Plugin();
    t.client.display.ScaleY = scaleY;
    EXPECT_TRUE(InitItemPlugin(t.client));
    ASSERT_EQ(p.Methods(), (QStringList{"INITDLL", "getbaoinfo"})) << "each called in the plug-in's spelling";
    QStringList args = p.calls[0].args;
    ASSERT_EQ(args.size(), 15);
    EXPECT_TRUE(args[3].startsWith("i32:")) << "the window handle";
    // The handle differs from run to run, so only its type is checked and a fixed word takes its
    // place before the whole list is compared.
    args[3] = "hwnd";
    const QString mode = scaleY == 1.0f ? "&i16:1" : "&i16:2";
    EXPECT_EQ(args, (QStringList{"&str:player1", "&str:secret", "str:DLL", "hwnd", "str:qetsun", "&obj", "missing",
                                 "missing", "missing", "missing", "missing", "missing", "missing", mode, "&i16:-7"}));
    // Nine empty arrays and pictures, passed by reference (the & in the log), which the plug-in
    // fills with its chest layout.
    EXPECT_EQ(p.calls[1].args, (QStringList{"&i32[0]", "&i32[0]", "&i32[0]", "&i32[0]", "&i16[0]", "&pic:0",
                                            "&i32[0]", "&pic:0", "&i32[0]"}));
    EXPECT_EQ(t.client.social.ItemPluginState, PluginWithChests);
    EXPECT_EQ(t.client.social.ItemPluginLoaded, -1);
    // The last of 15 rows: three groups of five chests, enough for the three other players. The
    // reward targets have one row for each side.
    EXPECT_EQ(t.client.social.Chests.ChestPositions[14][1], 360);
    EXPECT_EQ(t.client.social.Chests.RewardTargets[3][1], 330);
    EXPECT_EQ(t.client.social.Chests.CountUpTiming[1], 4);
    EXPECT_EQ(t.form.ImgProp.UBound(), 14);
    EXPECT_FALSE(t.form.ImgProp(14).Visible());
    EXPECT_FALSE(t.form.ImgProp(14).Enabled());
    EXPECT_TRUE(t.form.Bank->Visible());
  }
}

TEST(ItemPluginHost, StartStates) {
  struct Row {
    const char* name;
    std::function<void(PluginTable&)> setUp;
    int16_t state, loaded;
    bool objectKept;
  };
  // Builds a row's setUp from one scripted answer. It runs before InitItemPlugin, so the answer is
  // in place for the start.
  const auto answer = [](const char* method, Answer a) {
    return [method, a](PluginTable& t) { t.Plugin().answers[method] = a; };
  };
  // A method that answers false and one that returns non-zero end differently. A refusal by
  // Initdll stops the plug-in and releases its object, while a failed call makes it unavailable
  // but keeps the object. A refused or too short chest layout, such as 14 rows where 15 are
  // needed, only costs the chests.
  const std::vector<Row> rows = {
      {"no chests offered", answer("getbaoinfo", [](mj_var*, int32_t, mj_var* r) { SetBool(*r, false); return 0; }),
       PluginRunning, -1, true},
      {"chest positions of 14 rows", answer("getbaoinfo",
                                            [](mj_var* a, int32_t n, mj_var* r) { return ChestLayoutAnswer(a, n, r, 14); }),
       PluginRunning, -1, true},
      {"Initdll refuses", answer("INITDLL", [](mj_var*, int32_t, mj_var* r) { SetBool(*r, false); return 0; }),
       PluginStopped, 0, false},
      {"Initdll fails", answer("INITDLL", [](mj_var*, int32_t, mj_var*) { return 5; }), PluginUnavailable, 0, true},
      {"GetBaoInfo fails", answer("getbaoinfo", [](mj_var*, int32_t, mj_var*) { return 1; }), PluginUnavailable, 0, true},
      {"no Initdll method", [](PluginTable& t) { t.Plugin().SetMethods({"GetBaoInfo"}); }, PluginUnavailable, 0, true},
      {"no connection", [](PluginTable& t) { t.Plugin(); t.client.hand.TableInputEnabled = 0; },
       PluginUnavailable, 0, false},
      {"no library", [](PluginTable&) {}, PluginUnavailable, 0, false},
      {"another interface version", [](PluginTable& t) { t.Plugin(FAKE_PLUGIN_ABI2); }, PluginUnavailable, 0, false},
      {"no invoke entry", [](PluginTable& t) { t.Plugin(FAKE_PLUGIN_NOINVOKE); }, PluginUnavailable, 0, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PluginTable t;
    row.setUp(t);
    InitItemPlugin(t.client);
    EXPECT_EQ(t.client.input.KeyPreview, -1) << "the table window sees every key first, run or not";
    EXPECT_EQ(t.client.social.ItemPluginState, row.state);
    EXPECT_EQ(t.client.social.ItemPluginLoaded, row.loaded);
    EXPECT_EQ(t.client.social.ItemPlugin != nullptr, row.objectKept);
    // Some rows never create a scripted plug-in, and others fail before an object is made, so the
    // release is checked only where there was one.
    if (t.plugin && !row.objectKept && t.plugin->ObjectsMade() > 0) {
      EXPECT_EQ(t.plugin->ObjectsReleased(), 1) << "a refused object is released";
    }
  }
}

TEST(ItemPluginHost, ShutdownKeepsTheObjectForTheNextStart) {
  PluginTable t;
  ScriptedPlugin& p = t.Plugin();
  ASSERT_TRUE(InitItemPlugin(t.client));
  t.form.LbProp->SetVisible(true);
  ShutdownItemPlugin(t.client, 0);
  EXPECT_EQ(p.CallsOf("InitExit").value(0).args, QStringList{"&i16:0"});
  EXPECT_EQ(t.client.social.ItemPluginState, PluginStopped);
  EXPECT_EQ(t.client.social.ItemPluginLoaded, 0);
  EXPECT_EQ(t.form.ImgProp.UBound(), 0) << "the created chests are removed";
  EXPECT_FALSE(t.form.LbProp->Visible());
  ASSERT_TRUE(InitItemPlugin(t.client));
  EXPECT_EQ(p.ObjectsMade(), 1) << "the same object starts again";
  EXPECT_EQ(p.CallsOf("INITDLL").size(), 2);
  // Letting go of the held pointer is what releases the object; the shut-down only ends its
  // session, so the second start could use it again.
  t.client.social.ItemPlugin.reset();
  EXPECT_EQ(p.ObjectsReleased(), 1);
}

TEST(ItemPluginHost, ThePluginFolderUnderTheWorkingFolderIsNeverOpened) {
  PluginTable t;
  QTemporaryDir cwd;
  QDir(cwd.path()).mkpath("plugin/tools");
  const QString planted = cwd.path() + "/plugin/tools/Tolvane.Mervask.so";
  ASSERT_TRUE(QFile::copy(FAKE_PLUGIN, planted));
  // The working folder belongs to the whole process, so it is put back right after the start and
  // before any check.
  const QString before = QDir::currentPath();
  QDir::setCurrent(cwd.path());
  InitItemPlugin(t.client);
  QDir::setCurrent(before);
  EXPECT_EQ(t.client.social.ItemPluginState, PluginUnavailable);
  // RTLD_NOLOAD yields a handle only for a library that is already mapped. The host leaves
  // libraries mapped once opened, so null here means this copy was never loaded.
  EXPECT_EQ(dlopen(QFile::encodeName(planted).constData(), RTLD_NOW | RTLD_NOLOAD), nullptr);
}

TEST(ItemPluginHost, ValuesComeBackByReference) {
  QTemporaryDir folder;
  ScriptedPlugin p(folder.path(), FAKE_PLUGIN, {"Echo", "Fails"});
  // Writes through each by-reference argument, one for each kind the host has to copy back: text,
  // both integer sizes, a real, number and string arrays, and a picture.
  p.answers["Echo"] = [](mj_var* a, int32_t, mj_var* r) {
    SetString(a[0], QStringLiteral("回答"));
    SetInt(a[1], MJ_I16, -2);
    SetInt(a[2], MJ_I32, 70000);
    a[3].f = 2.5;
    SetNumbers(a[4], MJ_U8, 3, 0, {1, 2, 255});
    SetStrings(a[5], 2, 2, {"a", "b", "c", "d"});
    SetPicture(a[6], QByteArray("\x89PNG", 4));
    SetNumbers(a[7], MJ_F64, 2, 0, {0.5, -1});
    a[8].n0 = -1;  // a shape no array has
    SetInt(*r, MJ_I16, 7);
    return 0;
  };
  p.answers["Fails"] = [](mj_var*, int32_t, mj_var*) { return 3; };
  std::unique_ptr<PluginHost> host = PluginHost::Create(PluginHost::LibraryPath(folder.path(), "Tolvane.Mervask"),
                                                        "Tolvane.Mervask");
  ASSERT_TRUE(host);
  PluginValue real;
  real.kind = MJ_F64;
  real.byref = true;
  // The order matches the indices the Echo answer writes to. The arrays start empty, so their
  // returned sizes come from the plug-in, and the last string is passed by value and must come
  // back unchanged.
  std::vector<PluginValue> args = {PluginValue::String("q", true), PluginValue::I16(1, true), PluginValue::I32(1, true),
                                   real, PluginValue::Array(MJ_U8, 0, 0), PluginValue::Array(MJ_STRING, 1, 0),
                                   PluginValue::Picture({}, true), PluginValue::Array(MJ_F64, 0, 0),
                                   PluginValue::Array(MJ_I32, 2, 0), PluginValue::String("kept")};
  // The method is registered as Echo, so the lookup ignores case.
  const std::optional<PluginValue> result = host->Invoke("ECHO", args);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->AsNumber(), 7);
  EXPECT_EQ(p.calls[0].args.last(), "str:kept");
  EXPECT_EQ(args[0].text, "回答");
  EXPECT_EQ(args[1].i, -2);
  EXPECT_EQ(args[2].i, 70000);
  EXPECT_EQ(args[3].f, 2.5);
  EXPECT_EQ(args[4].numbers, (std::vector<double>{1, 2, 255}));
  // Arrays are in row order: in a 2 by 2 array, (1, 0) is element 1 * 2 + 0 = 2, which is c, and
  // (0, 1) is element 1, which is b.
  EXPECT_EQ(args[5].StringAt(1, 0), "c");
  EXPECT_EQ(args[5].StringAt(0, 1), "b");
  EXPECT_EQ(args[6].bytes, QByteArray("\x89PNG", 4));
  EXPECT_EQ(args[7].Number(1), -1);
  EXPECT_EQ(args[8].kind, MJ_MISSING) << "a returned array of negative size is not taken";
  EXPECT_EQ(args[9].text, "kept");
  std::vector<PluginValue> none;
  EXPECT_FALSE(host->Invoke("Fails", none)) << "a non-zero answer is a failed call";
  EXPECT_FALSE(host->Invoke("Absent", none)) << "a missing method is a failed call";
}

TEST(ItemPluginHost, TheLibraryStaysMappedAfterTheHostLetsGo) {
  QTemporaryDir folder;
  QDir(folder.path()).mkpath("plugin/tools");
  const QString path = PluginHost::LibraryPath(folder.path(), "Tolvane.Mervask");
  ASSERT_TRUE(QFile::copy(FAKE_PLUGIN, path));
  // The host is a temporary and is destroyed at the end of this statement, so nothing here holds
  // the library when it is looked up below.
  ASSERT_TRUE(PluginHost::Create(path, "Tolvane.Mervask"));
  void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_NOLOAD);
  EXPECT_NE(handle, nullptr) << "a thread the plug-in left still has its code";
  // A successful dlopen adds a reference even with RTLD_NOLOAD, so it is given back.
  if (handle) dlclose(handle);
}

// The request queue: GetSendBuff hands out the scripted requests in order.
struct QueueTable : PluginTable {
  // One scripted request. The types used are 0 for a system text, 1 for a label, 2 for a packet, 3
  // for a chat to a seat, 4 for a key and 5 for a player card. Geometry is width, height, left,
  // top; style begins with the timer interval, the ticks until the label hides, the font size and
  // the colour.
  struct Request {
    int type;
    QString text;
    std::vector<double> geometry, style, bytes;
  };
  QueueTable() {
    ScriptedPlugin& p = Plugin();
    p.answers["CheckSendBuff"] = [this](mj_var*, int32_t, mj_var* r) {
      // The override lets the plug-in claim more requests than it has; at -1 the true count is
      // given.
      SetInt(*r, MJ_I32, countOverride >= 0 ? countOverride : static_cast<int64_t>(queue.size()));
      return 0;
    };
    p.answers["GETSENDBUFF"] = [this](mj_var* a, int32_t, mj_var* r) {
      SetBool(*r, true);
      // The claimed count can exceed the queue, and front() on an empty deque is undefined, so the
      // arguments are left alone here.
      if (queue.empty()) return 0;
      const Request q = queue.front();
      // Removed as soon as it is fetched, so the queue's size after a step tells how many requests
      // were not asked for.
      queue.pop_front();
      SetString(a[1], q.text);
      if (!q.bytes.empty()) SetNumbers(a[2], MJ_U8, int32_t(q.bytes.size()), 0, q.bytes);
      SetInt(a[3], MJ_I16, q.type);
      SetNumbers(a[4], MJ_I32, int32_t(q.geometry.size()), 0, q.geometry);
      SetNumbers(a[5], MJ_I32, int32_t(q.style.size()), 0, q.style);
      return 0;
    };
    InitItemPlugin(client);
  }
  // Replaces whatever is still queued and runs one step without moving the clock, so label timers
  // advance only where a test says so.
  void Serve(std::initializer_list<Request> requests) {
    queue.assign(requests);
    ItemPluginStep(client);
  }
  std::deque<Request> queue;
  int countOverride = -1;
};

TEST(ItemPluginQueue, SystemTextsAndLabels) {
  QueueTable t;
  ASSERT_EQ(t.client.social.ItemPluginState, PluginWithChests);
  const QString sixty = QString(60, QChar('x'));
  t.Serve({{0, sixty}});
  // The talk list breaks the text after 44 characters, so 60 become 44 and 16, each with a leading
  // space. The system box cuts at 45 instead.
  EXPECT_EQ(t.TalkLines().mid(t.TalkLines().size() - 2), (QStringList{" " + QString(44, 'x'), " " + QString(16, 'x')}));
  EXPECT_EQ(t.Line(0), QString(45, 'x')) << "the first 45 characters in the system box";
  EXPECT_TRUE(t.client.social.Request.PluginRequestText.isEmpty());

  t.Serve({{1, "标签", {120, 40, 300, 200}, {0, 5, 12, 0x0000FF, 2}}});
  forms::Label& label = *t.form.LbProp;
  EXPECT_TRUE(label.Visible());
  EXPECT_EQ(label.Caption(), "标签");
  EXPECT_EQ(QRect(int(label.Left()), int(label.Top()), int(label.Width()), int(label.Height())), QRect(300, 200, 120, 40));
  EXPECT_EQ(label.FontSize(), 12);
  // The colour has red in its lowest byte, so 0x0000FF is pure red.
  EXPECT_EQ(label.ForeColor(), QColor(255, 0, 0));
  EXPECT_FALSE(t.client.social.TimerProp->Enabled()) << "an interval of 0: the label stays";

  t.Serve({{1, "三个", {120, 40, 300}, {100, 3, 12, 0, 0}}});
  EXPECT_EQ(label.Caption(), "标签") << "three geometry elements show nothing";
  EXPECT_EQ(t.client.social.Request.PluginRequestText, "三个") << "and leave the text as fetched";
  t.Serve({{1, "字号", {120, 40, 300, 200}, {100, 3, 0, 0, 0}}, {1, "样式", {120, 40, 300, 200}, {100, 3}}});
  EXPECT_EQ(label.Caption(), "标签") << "no font size, a short style: dropped";

  t.Serve({{1, "计时", {120, 40, 300, 200}, {100, 3, 12, 0, 0}}});
  EXPECT_EQ(label.Caption(), "计时");
  // Ticks at 100 and 200 ms have passed and the third is due at 300, so the label is still up for
  // one more millisecond.
  t.fake.clock.Advance(299);
  EXPECT_TRUE(label.Visible());
  t.fake.clock.Advance(1);
  EXPECT_FALSE(label.Visible()) << "hidden at the third tick";
  EXPECT_EQ(label.Caption(), "");
  EXPECT_FALSE(t.client.social.TimerProp->Enabled());
}

TEST(ItemPluginQueue, NumberedRequests) {
  QueueTable t;
  t.client.seating.SeatInfo[2].Nickname = "对家";
  t.client.seating.SeatInfo[0].Nickname = "我";
  QList<int16_t> keys;
  t.client.up.TableKeyDown = [&keys](int16_t key) { keys << key; };
  testing_support::WarningCapture warnings;
  // Seats run from 0 to 3, so seat 4 is out of range, and one cannot chat to oneself at seat 0.
  // 70000 does not fit 16 bits. Only the last request reaches the chat box.
  t.Serve({{3, "0"}, {3, "4"}, {5, "4"}, {4, "70000"}, {3, "2.5"}});
  EXPECT_EQ(t.form.Chat->Text(), "你对对家说: ") << "2.5 rounds to the even 2";
  EXPECT_TRUE(keys.isEmpty()) << "a number outside 16 bits drops the request";
  EXPECT_TRUE(warnings.Contains("outside 16 bits"));
  t.Serve({{4, "113"}, {5, "0"}});
  EXPECT_EQ(keys, QList<int16_t>{113});
  ASSERT_TRUE(t.client.social.Information);
  EXPECT_TRUE(t.client.social.Information->isVisible()) << "the local player's card";
}

TEST(ItemPluginQueue, AtMost64ATickAndNoneAfterAShutDown) {
  QueueTable t;
  t.countOverride = 100;
  for (int k = 0; k < 100; ++k) t.queue.push_back({7, "x"});
  ItemPluginStep(t.client);
  // 64 of the 100 are taken in one step, which leaves 36.
  EXPECT_EQ(t.queue.size(), 36u);
  ItemPluginStep(t.client);
  EXPECT_EQ(t.queue.size(), 0u) << "the rest the next tick";

  t.countOverride = -1;
  // The key request is carried out inside the step, so the plug-in is shut down while the queue is
  // still being worked through.
  t.client.up.TableKeyDown = [&t](int16_t) { ShutdownItemPlugin(t.client, 0); };
  t.client.outcome.ScoreInfoPending = -1;
  t.Serve({{4, "1"}, {0, "never"}});
  EXPECT_EQ(t.queue.size(), 1u) << "the request after the shut-down is not fetched";
  EXPECT_EQ(t.client.outcome.ScoreInfoPending, -1) << "and the rest of the step waits for the next tick";
}

TEST(ItemPluginQueue, APacketGoesOutWithTheSessionBytes) {
  QueueTable t;
  ASSERT_TRUE(t.Seated());
  // The packet needs both a seated connection and a running plug-in, so the start is repeated
  // after the login.
  ASSERT_TRUE(InitItemPlugin(t.client)) << "the login answer stopped it";
  t.client.connection.SessionBytes = {0xAB, 0xCD};
  std::vector<double> bytes(272);
  // The pattern gives 28 at index 260 and 35 at 261, unlike the session bytes 0xAB and 0xCD, so
  // overwriting those two places is visible in the packet.
  for (int k = 0; k < 272; ++k) bytes[size_t(k)] = (k * 7) % 256;
  std::vector<double> short_(bytes.begin(), bytes.end() - 1);
  // The short packet goes first, so finding the full one as the only packet shows that the 271
  // bytes were dropped without holding up the queue.
  t.queue = {{2, "", {}, {}, short_}, {2, "", {}, {}, bytes}};
  ASSERT_TRUE(t.Sent(1));
  ASSERT_TRUE(t.Sent(0));
  ASSERT_EQ(t.server.Packets().size(), 1) << "271 bytes are dropped";
  QByteArray expected;
  for (double b : bytes) expected.append(char(int(b)));
  expected[260] = char(0xAB);
  expected[261] = char(0xCD);
  EXPECT_EQ(t.server.Packets()[0], expected);
}

TEST(ItemPluginLink, BankVideoAndKeys) {
  PluginTable t;
  ScriptedPlugin& p = t.Plugin();
  ASSERT_TRUE(InitItemPlugin(t.client));
  p.calls.clear();
  t.form.Bank->Click();
  // Of the three moves only the second asks for the video: x = 0 does not count as inside, and by
  // x = 30 it has been requested already. HideItemVideo then sends the same call with false.
  t.form.Proponeself->MouseMove(0, 0, 0, 10);  // x not above 0
  t.form.Proponeself->MouseMove(0, 0, 20, 10);
  t.form.Proponeself->MouseMove(0, 0, 30, 10);  // asked once until the pointer leaves
  ItemPluginSetKeyDown(t.client, 112);
  HideItemVideo(t.client);
  EXPECT_EQ(p.Methods(), (QStringList{"SetBankState", "ShowVqxVideo", "SetKeyDown", "ShowVqxVideo"}));
  EXPECT_EQ(p.calls[1].args, (QStringList{"i16:0", "bool:1", "i16:0"}));
  EXPECT_EQ(p.calls[3].args, (QStringList{"i16:0", "bool:0", "i16:0"}));
  EXPECT_EQ(t.client.social.VideoShown, 0);
}

}  // namespace
