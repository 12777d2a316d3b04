#pragma once
// When the 50 ms tick may sleep, and the counting of the ticks it sleeps through. A tick whose steps
// would only count (no packet to send or take, no connection being made or lost, no countdown, no
// blink, bubble or plug-in step that changes anything) need not run: its timer sleeps until the
// first tick that does more, and the counters are brought on as if every tick had run.

#include <QtGlobal>

struct Client;

// Ticks from the last one until the first whose steps do more than count: 1 while any step has
// work; the silence reset's tick during a hand; otherwise a number beyond any sleep.
qint64 TicksUntilWork(Client& client);

// What `ticks` ticks with nothing to do leave behind: every tick counter stepped, SilenceCount
// raised by the receive steps among them.
void CountIdleTicks(Client& client, qint64 ticks);
