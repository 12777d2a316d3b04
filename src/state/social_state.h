#pragma once
// State of the chat, the web panels and the item plug-in link that other subsystems read.

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

#include "platform/clock.h"

class ItemPluginObject;  // plugin/item_plugin.h
class TalkForm;          // social/chat_window.h
class HuifuForm;         // social/quick_phrases.h
class SpeakBoxForm;      // social/speech_bubbles.h
class InformationForm;   // social/player_card.h
namespace forms {
class Window;
}

struct ItemPluginDeleter {
  void operator()(ItemPluginObject* plugin) const;
};
struct TalkFormDeleter {
  void operator()(TalkForm* form) const;
};
struct HuifuFormDeleter {
  void operator()(HuifuForm* form) const;
};
struct SpeakBoxDeleter {
  void operator()(SpeakBoxForm* form) const;
};
struct InformationDeleter {
  void operator()(InformationForm* form) const;
};

// The treasure chests as the plug-in lays them out, in pixels of the table picture; fixed for the run.
struct ChestLayout {
  std::array<std::array<int32_t, 2>, 15> ChestPositions{};  // Left, Top of chest k; groups of five
  std::array<int32_t, 2> ChestOpenPoint{};                   // the centre of an opened chest and a reward
  std::array<std::array<int32_t, 2>, 4> RewardTargets{};     // Left, Top where a side's reward ends
  std::array<int32_t, 2> CoinLabelCentre{};                  // horizontal centre and top of LbProp
  std::array<int16_t, 2> CountUpTiming{};                    // interval in ms, number of steps
  QByteArray ChestPicture;                                   // encoded image files
  std::array<int32_t, 2> ChestSize{};
  QByteArray RewardPicture;
  std::array<int32_t, 2> RewardSize{};
};

// One request of the plug-in's queue, as GetSendBuff fills it.
struct PluginRequest {
  QByteArray PluginRequestPicture;  // kept, never shown
  QString PluginRequestText;
  QByteArray PluginRequestBytes;    // a packet for the server
  int16_t PluginRequestType = -1;
  QList<int32_t> PluginRequestGeometry;  // Width, Height, Left, Top
  QList<int32_t> PluginRequestStyle;     // interval ms, ticks, font pt, colour 0x00BBGGRR, alignment
};

enum ItemPluginStates : int16_t { PluginUnavailable = -1, PluginStopped = 0, PluginRunning = 1, PluginWithChests = 2 };

struct SocialState {
  int16_t ItemPluginState = PluginStopped;
  std::unique_ptr<ItemPluginObject, ItemPluginDeleter> ItemPlugin;
  int16_t ItemPluginLoaded = 0;
  ChestLayout Chests;
  PluginRequest Request;
  // The shared timer of the plug-in label's auto-hide and the coin count-up; made at the first start.
  std::unique_ptr<platform::TimerControl> TimerProp;
  std::array<int16_t, 2> PluginLabelTicks{};  // ticks counted, ticks until the label hides
  int16_t PluginLabelTimed = 0;
  int16_t VideoRequested = 0;
  int16_t VideoShown = 0;  // 1 + index of the video shown, 0 none
  int16_t ChatAllowed = -1;
  int16_t ChatFocused = 0;
  int16_t WhisperTarget = 0;  // the seat bit of the whisper being typed
  QString WhisperPrefix;
  QString WhisperSavedText;
  QString TextBeforeBackspace;
  int16_t PrefixCutPending = 0;
  // Ends the 800 ms send lock; made when the chat line is wired to the table window.
  std::unique_ptr<platform::TimerControl> TimerChat;
  // Alt then C, typed on the table or in the chat window, toggles the chat window.
  std::array<int16_t, 2> ChatKeyState{};

  // The chat window, made at its first use; TalkWindow is the same window as the table layer
  // sees it (it hides it when the table is laid out anew).
  std::unique_ptr<TalkForm, TalkFormDeleter> Talk;
  forms::Window* TalkWindow = nullptr;
  std::unique_ptr<HuifuForm, HuifuFormDeleter> huifu;
  std::array<bool, 2> PhraseHoverAsked{};  // imgword1, imgword2
  // One bubble window per RelativeSide, made at the first quick phrase from that side.
  std::array<std::unique_ptr<SpeakBoxForm, SpeakBoxDeleter>, 4> SpeakBoxes;
  std::unique_ptr<InformationForm, InformationDeleter> Information;
  int16_t NoticePanelFailed = 0;
  int16_t ItemsResetDone = 0;
  int16_t ChestChosen = 0;
  int16_t ChestPickRunning = 0;
  int16_t ChestPickTicks = 0;
  int16_t ChestPickCountdown = 0;
  std::array<int16_t, 4> ChestPicks{-1, -1, -1, -1};  // by side: the picked chest, -1 none
  // Clock time at which the score-info poll of the hand began; it gives up after 10 s.
  int64_t ScoreInfoPollStartMs = -1;
  // The coin count-up.
  int16_t CountUpRunning = 0;
  int16_t CountUpStep = 0;
  int16_t CountUpSteps = 0;
  std::array<QString, 4> CountUpNames{};
  std::array<float, 4> CountUpIncrements{};
  std::array<double, 4> CountUpShown{};
  int16_t CountUpWidestName = 0;
  int16_t CountUpAmountWidth = 0;
};
