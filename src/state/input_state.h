#pragma once
#include <array>
#include <cstdint>

// The local player's input state at the table.
enum InputStates : int16_t { InputWaiting = 0, InputAnswered = 1, InputActing = 2, InputTimedOut = 3 };

struct InputState {
  int16_t State = InputWaiting;  // InputState of the prompt
  int16_t BossKeyActive = 0;
  int16_t NotYetStarted = -1;
  std::array<int16_t, 9> ButtonLatch{};
  std::array<int16_t, 9> ButtonHover{};
  int16_t DiscardAllowed = 0;
  std::array<uint8_t, 3> HuButtonState{};

  // The answer state of the local turn prompt, which the tile press and the claim buttons read.
  int16_t AnswerSent = 0;  // -1 once a pass or claim answered the prompt
  std::array<int16_t, 5> ClaimButtonState{};  // chi, peng, kong, hu, pass: 2 while offered
  int16_t OfferedKongs = 0;  // the prompt's mask when it offered a kong
  // -1 once the item plug-in's start has switched the table window's key preview on.
  int16_t KeyPreview = 0;

  // The hand slots of the chi options (two per option) and of the kong options (one each); entries
  // 0 and 1 of ChiSlots and entry 0 of KongSlots hold the claim last sent, which the claim display
  // reads when the server's broadcast of it comes back.
  std::array<int16_t, 6> ChiSlots{};
  std::array<int16_t, 10> KongSlots{};
};

// HuButtonState(0) after a prompt that offered hu.
enum HuButtonStates : uint8_t { HuAllowed = 1, HuRefused = 2, HuRefusedWithOptions = 3 };
