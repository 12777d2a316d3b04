#pragma once
// The table window's keys: F1 the boss key (the table and the lobby minimised, the pop-ups put
// away), F1 to F6 to the item plug-in, Esc the exit dialog, Alt then C the chat window; any other
// key on the table picture moves the focus to the chat box. A click on the bare table picture hides
// the pop-ups.

#include <cstdint>

struct Client;

inline constexpr int16_t kKeyF1 = 112;
inline constexpr int16_t kKeyF6 = 117;
inline constexpr int16_t kKeyEsc = 27;
inline constexpr int16_t kKeyAlt = 18;
inline constexpr int16_t kKeyC = 67;

// Wires the handlers to the table window: once KeyPreview is on, a key on the table picture, the
// chat box or the system box runs the window's handler first and the control's second.
void InstallTableKeys(Client& client);

void Form_KeyDown(Client& client, int16_t& keyCode, int16_t shift);
void Chat_KeyDown(Client& client, int16_t& keyCode, int16_t shift);
void Pic1_KeyDown(Client& client, int16_t& keyCode, int16_t shift);
void Sysmsg_KeyDown(Client& client, int index, int16_t keyCode, int16_t shift);
void Pic1_Click(Client& client);

