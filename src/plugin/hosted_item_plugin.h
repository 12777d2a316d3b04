/*
 * Declares the ItemPluginObject whose methods are carried out by a loaded library instead of by
 * code in the client. It owns the PluginHost, and its methods reach the library through the
 * private Call and the host's Invoke. Create is the way to get one from a program folder and an
 * id; the caller then owns the object.
 */
#pragma once
// The item plug-in object of a loaded plug-in library: each method a call by name through the host.

#include <memory>

#include "plugin/item_plugin.h"
#include "plugin/plugin_host.h"

class HostedItemPlugin final : public ItemPluginObject {
 public:
  // The host must not be null, since Call uses it without a test.
  explicit HostedItemPlugin(std::unique_ptr<PluginHost> host) : host_(std::move(host)) {}
  // The object of "<program folder>/plugin/tools/<progId>.so", or nothing.
  static std::unique_ptr<HostedItemPlugin> Create(const QString& programFolder, const QString& progId);

  std::optional<bool> Initdll(const InitdllArgs& args) override;
  std::optional<bool> GetBaoInfo(ChestLayout& layout) override;
  int32_t CheckSendBuff() override;
  bool GetSendBuff(PluginRequest& request) override;
  void InitShowEnd() override;
  int16_t GetScoreInfo(std::array<QString, 4>& texts, std::array<double, 4>& amounts,
                       std::array<QString, 8>& names) override;
  void InitShowNext(bool on) override;
  void ShowGif(int16_t which, bool on) override;
  void Exit(int16_t code) override;
  bool SetUserinfo(const QString& nickname, const QString& account, uint8_t seatBit, int16_t side, bool hasCredit,
                   uint8_t sex, const QString& bracket, const QString& faceCode) override;
  void ClearUser(int16_t side) override;
  void rec_state(int16_t kind, bool flag, int16_t side) override;
  bool Ainit(const QString& file) override;
  void Rec_MSG(Packet& packet) override;
  void SetKeyDown(int16_t key) override;
  void setbankstate(int16_t state) override;
  void FixBuffPos() override;
  void UpdataMyProp(bool on) override;
  bool ShowVqxVideo(int16_t index, bool show, int16_t zero) override;

 private:
  std::optional<PluginValue> Call(const char* method, std::vector<PluginValue>& args);
  // For argument lists written in place. Inside, args is a named variable, so the overload above
  // is chosen and there is no recursion. Values the plug-in stores in the arguments are lost with
  // the temporary.
  std::optional<PluginValue> Call(const char* method, std::vector<PluginValue>&& args) { return Call(method, args); }
  // A failed call and a result of 0 both give false; any other number, -1 included, gives true.
  bool IsTrue(const std::optional<PluginValue>& result) const { return result && result->AsNumber() != 0; }
  std::unique_ptr<PluginHost> host_;
};
