#pragma once
// The 50 ms main loop and its two small timers.

struct Client;

inline constexpr int kSilenceLimit = 2400;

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
