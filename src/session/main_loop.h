#pragma once
// The 50 ms main loop and its two small timers.

struct Client;

// Receive steps during a hand without a dispatched command before the table is given up.
inline constexpr int kSilenceLimit = 2400;
// Ticks that whole packets wait for a quiet moment before the receive step takes them anyway.
inline constexpr int kReceiveWaitLimit = 4;

// Connects the three timers of the table window to their handlers.
void InstallMainLoopTimers(Client& client);

void TimerBong_Timer(Client& client);
void TimerKeepAlive_Timer(Client& client);
void TimerShuffle_Timer(Client& client);

// The steps of one tick, in tick order.
void SendStep(Client& client);
void ReceiveStep(Client& client);
void ConnectStep(Client& client);
void BlinkStep(Client& client);
void TurnCountdownStep(Client& client);
void ReadyCountdownStep(Client& client);
void WatchStep(Client& client);
void BubbleStep(Client& client);
