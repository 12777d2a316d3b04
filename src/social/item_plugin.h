#pragma once
// The item plug-in object as the rest of the client calls it. The plug-in lies outside the
// program; every call is made only while ItemPluginState is above 0, SetUserinfo excepted. Further
// methods come with the plug-in host; each has a neutral default so a host implements what it has.

#include <QString>
#include <cstdint>

#include "core/packet.h"

struct Client;

class ItemPluginObject {
 public:
  virtual ~ItemPluginObject() = default;
  // A whole received packet handed to the plug-in.
  virtual void Rec_MSG(Packet& packet) = 0;
  // Its start method: 1 running, 2 running with treasure chests, 0 refused.
  virtual int16_t Start() { return 1; }
  virtual void Exit(int16_t /*code*/) {}
  // One player's identity; false: the plug-in refuses to run at this table.
  virtual bool SetUserinfo(const QString& /*nickname*/, const QString& /*account*/, uint8_t /*seatBit*/,
                           int16_t /*side*/, bool /*hasCredit*/, uint8_t /*sex*/, const QString& /*bracket*/,
                           const QString& /*faceCode*/) {
    return true;
  }
  virtual void ClearUser(int16_t /*side*/) {}
  virtual void rec_state(int16_t /*kind*/, bool /*flag*/, int16_t /*side*/) {}
  virtual bool Ainit(const QString& /*file*/) { return true; }
  virtual void InitShowNext(bool /*on*/) {}
  // The hand's results are complete: the plug-in gathers its score information.
  virtual void InitShowEnd() {}
  // A key of the table handed to the plug-in; it may change the code.
  virtual void SetKeyDown(int16_t& /*key*/) {}
  // 2: a window of the client now covers the table.
  virtual void setbankstate(int16_t /*state*/) {}
};

// Relays a received packet to the plug-in when it runs; nothing otherwise.
void RelayToItemPlugin(Client& client, Packet& packet);
