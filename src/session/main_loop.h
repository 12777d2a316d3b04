#pragma once
// The 50 ms main loop and its two small timers.

struct Client;

// Receive steps during a hand without a dispatched command before the table is given up.
inline constexpr int kSilenceLimit = 2400;
// Ticks that whole packets wait for a quiet moment before the receive step takes them anyway.
inline constexpr int kReceiveWaitLimit = 4;

// The tick counters' periods, in ticks.
inline constexpr int kSendPeriod = 1;
inline constexpr int kReceivePeriod = 2;
inline constexpr int kConnectPeriod = 4;
inline constexpr int kBlinkPeriod = 8;
inline constexpr int kCountdownPeriod = 20;
inline constexpr int kWatchPeriod = 1;
inline constexpr int kBubblePeriod = 40;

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

// Whole packets wait in the receive ring, or held departures are free to go.
bool ReceiveWorkWaiting(Client& client);
