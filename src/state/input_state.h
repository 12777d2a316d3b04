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
};
