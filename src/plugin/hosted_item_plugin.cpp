/*
 * Turns the item plug-in's typed methods into calls by name on a plug-in host. A method packs its
 * arguments into a vector of PluginValue, Call hands the vector to PluginHost::Invoke, and results
 * the plug-in stored in the arguments are read back from the same positions. Whatever comes back
 * is checked for kind before it is used as an array, since the library on the other side decides
 * what it stores. A failed call arrives as an empty optional and becomes a neutral answer, except
 * in Initdll and GetBaoInfo, which pass the failure on.
 */
#include "plugin/hosted_item_plugin.h"

#include <algorithm>

#include "state/social_state.h"

namespace {

using V = PluginValue;

// A 1-D or n0 x n1 array of 32-bit numbers exactly of that shape, copied into out.
template <size_t N>
bool Take(const PluginValue& v, int32_t elementKind, std::array<int32_t, N>& out) {
  // Despite the wording above, only one-dimensional arrays pass here, because n1 must be 0. The
  // element kind is a parameter so that 16-bit arrays can be taken as well. On false, out has not
  // been touched.
  if (!v.IsArrayOf(elementKind) || v.n0 != static_cast<int32_t>(N) || v.n1 != 0) return false;
  for (size_t k = 0; k < N; ++k) out[k] = static_cast<int32_t>(v.numbers[k]);
  return true;
}

// The two-column form, for lists of number pairs: exactly R rows of 2. R and N are deduced from
// the caller's std::array, so the target's type alone fixes the shape that is accepted.
template <size_t R>
bool Take(const PluginValue& v, std::array<std::array<int32_t, 2>, R>& out) {
  if (!v.IsArrayOf(MJ_I32) || v.n0 != static_cast<int32_t>(R) || v.n1 != 2) return false;
  for (size_t r = 0; r < R; ++r)
    for (size_t c = 0; c < 2; ++c) out[r][c] = static_cast<int32_t>(v.Number(int32_t(r), int32_t(c)));
  return true;
}

// A wrong kind or a two-dimensional array gives the same empty list as an empty array.
// HandleRequest tests the list sizes, so such a reply fails its size tests.
QList<int32_t> Int32List(const PluginValue& v) {
  QList<int32_t> out;
  if (!v.IsArrayOf(MJ_I32) || v.n1 != 0) return out;
  for (double n : v.numbers) out.append(static_cast<int32_t>(n));
  return out;
}

PluginValue Int32Array(const QList<int32_t>& list) {
  PluginValue v = V::Array(MJ_I32, static_cast<int32_t>(list.size()), 0);
  for (qsizetype k = 0; k < list.size(); ++k) v.numbers[size_t(k)] = list[k];
  return v;
}

// The cast to uint8_t comes before the widening to a number. Where char is signed, a byte 0xFF
// would otherwise be stored as -1 instead of 255.
PluginValue ByteArray(const QByteArray& bytes) {
  PluginValue v = V::Array(MJ_U8, static_cast<int32_t>(bytes.size()), 0);
  for (qsizetype k = 0; k < bytes.size(); ++k) v.numbers[size_t(k)] = static_cast<uint8_t>(bytes[k]);
  return v;
}

// The reverse of ByteArray. Anything but a one-dimensional byte array yields no bytes, which
// callers notice by the size.
QByteArray Bytes(const PluginValue& v) {
  QByteArray out;
  if (!v.IsArrayOf(MJ_U8) || v.n1 != 0) return out;
  for (double n : v.numbers) out.append(static_cast<char>(static_cast<uint8_t>(n)));
  return out;
}

}  // namespace

// A null host means there is no plug-in object either, so a HostedItemPlugin made here has a host
// to call.
std::unique_ptr<HostedItemPlugin> HostedItemPlugin::Create(const QString& programFolder, const QString& progId) {
  std::unique_ptr<PluginHost> host = PluginHost::Create(PluginHost::LibraryPath(programFolder, progId), progId);
  return host ? std::make_unique<HostedItemPlugin>(std::move(host)) : nullptr;
}

// args is both input and output: after a successful call its elements may hold what the plug-in
// stored. An empty result means that the call failed, which is not the same as a result of 0.
std::optional<PluginValue> HostedItemPlugin::Call(const char* method, std::vector<PluginValue>& args) {
  return host_->Invoke(QString::fromLatin1(method), args);
}

std::optional<bool> HostedItemPlugin::Initdll(const InitdllArgs& a) {
  std::vector<PluginValue> args = {V::String(a.LoginAccount, true), V::String(a.LoginPassword, true),
                                   V::String(QStringLiteral("DLL")), V::I32(a.WindowHandle),
                                   V::String(QStringLiteral("qetsun")), V::Object(host_->Object(), true)};
  // The arguments go by position. Six stand before and seven missing ones fill places 7 to 13, so
  // ScreenMode is the 14th and ItemPluginArg the 15th.
  for (int k = 0; k < 7; ++k) args.push_back(V::Missing());
  args.push_back(V::I16(a.ScreenMode, true));
  args.push_back(V::I16(a.ItemPluginArg, true));
  const std::optional<PluginValue> result = Call("Initdll", args);
  // Failure and refusal stay apart, because InitItemPlugin keeps the object after a failed call
  // but destroys it after a refusal.
  if (!result) return std::nullopt;
  return result->AsNumber() != 0;
}

// The nine arguments start empty and are filled by the plug-in. The reply is gathered in a local
// layout and copied to the caller's only when all the shapes fit, so a bad reply never leaves a
// half-filled layout.
std::optional<bool> HostedItemPlugin::GetBaoInfo(ChestLayout& layout) {
  std::vector<PluginValue> args = {V::Array(MJ_I32, 0, 0), V::Array(MJ_I32, 0, 0), V::Array(MJ_I32, 0, 0),
                                   V::Array(MJ_I32, 0, 0), V::Array(MJ_I16, 0, 0), V::Picture({}, true),
                                   V::Array(MJ_I32, 0, 0), V::Picture({}, true), V::Array(MJ_I32, 0, 0)};
  const std::optional<PluginValue> result = Call("GetBaoInfo", args);
  if (!result) return std::nullopt;
  if (result->AsNumber() == 0) return false;
  ChestLayout in;
  std::array<int32_t, 2> timing{};
  // Nine checks in argument order, stopping at the first misfit. The timing pair is the one array
  // of 16-bit elements; it is taken into 32-bit numbers and narrowed below.
  const bool shapes = Take(args[0], in.ChestPositions) && Take(args[1], MJ_I32, in.ChestOpenPoint) &&
                      Take(args[2], in.RewardTargets) && Take(args[3], MJ_I32, in.CoinLabelCentre) &&
                      Take(args[4], MJ_I16, timing) && args[5].kind == MJ_PICTURE &&
                      Take(args[6], MJ_I32, in.ChestSize) && args[7].kind == MJ_PICTURE &&
                      Take(args[8], MJ_I32, in.RewardSize);
  // A misshapen layout counts as "no chests" and not as a failed call, so InitItemPlugin still
  // lets the plug-in run, in state PluginRunning.
  if (!shapes) {
    qWarning("plug-in: the chest layout has not the expected shapes; no chests");
    return false;
  }
  in.CountUpTiming = {static_cast<int16_t>(timing[0]), static_cast<int16_t>(timing[1])};
  in.ChestPicture = args[5].bytes;
  in.RewardPicture = args[7].bytes;
  layout = in;
  return true;
}

int32_t HostedItemPlugin::CheckSendBuff() {
  const std::optional<PluginValue> result = Call("CheckSendBuff", {});
  // The result is a double, and converting one outside the range of int32_t is undefined. The
  // clamp to a billion either way keeps the cast in range. A failed call counts as an empty queue.
  return result ? static_cast<int32_t>(std::clamp(result->AsNumber(), -1e9, 1e9)) : 0;
}

// The record's present contents travel to the plug-in and its answer replaces them, so fields
// cleared by HandleRequest are seen as empty at the next call. When the call fails the record
// stays as it was.
bool HostedItemPlugin::GetSendBuff(PluginRequest& r) {
  std::vector<PluginValue> args = {V::Picture(r.PluginRequestPicture, true), V::String(r.PluginRequestText, true),
                                   ByteArray(r.PluginRequestBytes),          V::I16(r.PluginRequestType, true),
                                   Int32Array(r.PluginRequestGeometry),      Int32Array(r.PluginRequestStyle)};
  if (!Call("GetSendBuff", args)) return false;
  r.PluginRequestPicture = args[0].bytes;
  r.PluginRequestText = args[1].text;
  r.PluginRequestBytes = Bytes(args[2]);
  // A type that comes back as another kind becomes -1, which matches no branch of HandleRequest.
  r.PluginRequestType = args[3].kind == MJ_I16 || args[3].kind == MJ_I32 ? static_cast<int16_t>(args[3].i) : -1;
  r.PluginRequestGeometry = Int32List(args[4]);
  r.PluginRequestStyle = Int32List(args[5]);
  return true;
}

void HostedItemPlugin::InitShowEnd() { Call("InitShowEnd", {}); }

// The three arrays go in with the current values and come back into the same references. A failed
// call returns 0 and changes none of them.
int16_t HostedItemPlugin::GetScoreInfo(std::array<QString, 4>& texts, std::array<double, 4>& amounts,
                                       std::array<QString, 8>& names) {
  std::vector<PluginValue> args = {V::Array(MJ_STRING, 4, 0), V::Array(MJ_F64, 4, 0), V::Array(MJ_STRING, 2, 4)};
  for (size_t s = 0; s < 4; ++s) {
    args[0].strings[qsizetype(s)] = texts[s];
    args[1].numbers[s] = amounts[s];
  }
  for (size_t k = 0; k < 8; ++k) args[2].strings[qsizetype(k)] = names[k];
  const std::optional<PluginValue> result = Call("GetScoreInfo", args);
  if (!result) return 0;
  for (int32_t s = 0; s < 4; ++s) {
    // An array that came back as another kind is skipped and the caller keeps its old values for
    // it. Names are stored row by row: row 1, side 2 lands in names[1 * 4 + 2], which is names[6].
    if (args[0].IsArrayOf(MJ_STRING)) texts[size_t(s)] = args[0].StringAt(s);
    if (args[1].IsArrayOf(MJ_F64)) amounts[size_t(s)] = args[1].Number(s);
    for (int32_t row = 0; row < 2 && args[2].IsArrayOf(MJ_STRING); ++row)
      names[size_t(row * 4 + s)] = args[2].StringAt(row, s);
  }
  return static_cast<int16_t>(result->AsNumber());
}

void HostedItemPlugin::InitShowNext(bool on) { Call("InitShowNext", {V::Bool(on)}); }
void HostedItemPlugin::ShowGif(int16_t which, bool on) { Call("ShowGif", {V::I16(which), V::Bool(on)}); }
void HostedItemPlugin::Exit(int16_t code) { Call("InitExit", {V::I16(code, true)}); }

// A failed call counts as false here, the same as a refusal, while the base class answers true by
// default.
bool HostedItemPlugin::SetUserinfo(const QString& nickname, const QString& account, uint8_t seatBit, int16_t side,
                                   bool hasCredit, uint8_t sex, const QString& bracket, const QString& faceCode) {
  return IsTrue(Call("SetUserinfo", {V::String(nickname, true), V::String(account, true), V::U8(seatBit, true),
                                     V::I16(side), V::Bool(hasCredit), V::U8(sex, true), V::String(bracket, true),
                                     V::String(faceCode, true)}));
}

void HostedItemPlugin::ClearUser(int16_t side) { Call("ClearUser", {V::I16(side)}); }

// Only kind 2 carries the side, as a third argument. For the other kinds two arguments are sent
// and side is dropped.
void HostedItemPlugin::rec_state(int16_t kind, bool flag, int16_t side) {
  if (kind == 2)
    Call("rec_state", {V::I16(kind), V::Bool(flag), V::I16(side, true)});
  else
    Call("rec_state", {V::I16(kind), V::Bool(flag, kind == 1)});
}

bool HostedItemPlugin::Ainit(const QString& file) { return IsTrue(Call("Ainit", {V::String(file)})); }

// The plug-in gets a copy of the packet and may hand back a changed one. The packet is overwritten
// only when the reply has exactly kPacketSize bytes; after a failed call or a reply of another
// length it stays as received.
void HostedItemPlugin::Rec_MSG(Packet& packet) {
  std::vector<PluginValue> args = {ByteArray(QByteArray(reinterpret_cast<const char*>(packet.data()), kPacketSize))};
  if (!Call("Rec_MSG", args)) return;
  const QByteArray back = Bytes(args[0]);
  if (back.size() == kPacketSize) std::copy(back.begin(), back.end(), reinterpret_cast<char*>(packet.data()));
}

void HostedItemPlugin::SetKeyDown(int16_t key) { Call("SetKeyDown", {V::I16(key)}); }
void HostedItemPlugin::setbankstate(int16_t state) { Call("setbankstate", {V::I16(state)}); }
void HostedItemPlugin::FixBuffPos() { Call("FixBuffPos", {}); }
void HostedItemPlugin::UpdataMyProp(bool on) { Call("UpdataMyProp", {V::Bool(on)}); }

bool HostedItemPlugin::ShowVqxVideo(int16_t index, bool show, int16_t zero) {
  return IsTrue(Call("ShowVqxVideo", {V::I16(index), V::Bool(show), V::I16(zero)}));
}
