#pragma once
// The item plug-in object as the rest of the client calls it. The plug-in lies outside the program;
// its calls are made only while ItemPluginState is above 0 (Initdll, GetBaoInfo, SetUserinfo and the
// video hide excepted). A failed call is ignored: each method has a neutral answer for it.

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

#include "core/packet.h"

struct Client;
struct ChestLayout;
struct PluginRequest;

// Initdll's arguments that the client fills.
struct InitdllArgs {
  QString LoginAccount;
  QString LoginPassword;
  int32_t WindowHandle = 0;
  int16_t ScreenMode = 1;  // 1 when ScaleY is 1.0, else 2
  int16_t ItemPluginArg = 0;
};

class ItemPluginObject {
 public:
  virtual ~ItemPluginObject() = default;
  // The plug-in's start for objects that know no Initdll: 0 refused, else running.
  virtual int16_t Start() { return 1; }
  // True: started; nothing: the call failed.
  virtual std::optional<bool> Initdll(const InitdllArgs& /*args*/) { return Start() != 0; }
  // True: the layout is filled and offers chests; nothing: the call failed.
  virtual std::optional<bool> GetBaoInfo(ChestLayout& /*layout*/) { return false; }
  virtual int32_t CheckSendBuff() { return 0; }
  // Fills the request record; false when the call failed.
  virtual bool GetSendBuff(PluginRequest& /*request*/) { return false; }
  virtual void InitShowEnd() {}
  // 1: the score info is filled (texts and amounts by side, names as ResultsState::ScoreInfoNames).
  virtual int16_t GetScoreInfo(std::array<QString, 4>& /*texts*/, std::array<double, 4>& /*amounts*/,
                               std::array<QString, 8>& /*names*/) {
    return 0;
  }
  virtual void InitShowNext(bool /*on*/) {}
  virtual void ShowGif(int16_t /*which*/, bool /*on*/) {}
  // InitExit: 1 when the table window unloads, else 0.
  virtual void Exit(int16_t /*code*/) {}
  // One player's identity; false: the plug-in refuses to run at this table.
  virtual bool SetUserinfo(const QString& /*nickname*/, const QString& /*account*/, uint8_t /*seatBit*/,
                           int16_t /*side*/, bool /*hasCredit*/, uint8_t /*sex*/, const QString& /*bracket*/,
                           const QString& /*faceCode*/) {
    return true;
  }
  virtual void ClearUser(int16_t /*side*/) {}
  // (3, on) connection, (1, on) the sound switch, (2, false, side) a side to forget.
  virtual void rec_state(int16_t /*kind*/, bool /*flag*/, int16_t /*side*/) {}
  virtual bool Ainit(const QString& /*file*/) { return true; }
  // A whole received packet handed to the plug-in.
  virtual void Rec_MSG(Packet& packet) = 0;
  virtual void SetKeyDown(int16_t /*key*/) {}
  virtual void setbankstate(int16_t /*state*/) {}
  virtual void FixBuffPos() {}
  virtual void UpdataMyProp(bool /*on*/) {}
  virtual bool ShowVqxVideo(int16_t /*index*/, bool /*show*/, int16_t /*zero*/) { return false; }
};

// Relays a received packet to the plug-in when it runs; nothing otherwise.
void RelayToItemPlugin(Client& client, Packet& packet);
