#pragma once
// State of the chat, the web panels and the item plug-in link that other subsystems read.

#include <QString>
#include <array>
#include <cstdint>
#include <memory>

#include "platform/clock.h"

class ItemPluginObject;  // social/item_plugin.h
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

enum ItemPluginStates : int16_t { PluginUnavailable = -1, PluginStopped = 0, PluginRunning = 1, PluginWithChests = 2 };

struct SocialState {
  int16_t ItemPluginState = PluginUnavailable;
  std::unique_ptr<ItemPluginObject, ItemPluginDeleter> ItemPlugin;
  int16_t ItemPluginLoaded = 0;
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
};
