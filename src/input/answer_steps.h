#pragma once
// The steps every answer to a turn prompt shares: the records it sends, the one pass per prompt,
// the turn countdown and the claim buttons put away.

#include <array>
#include <cstdint>

struct Client;
struct SeatRecord;

// 3n + 2 concealed tiles: the hand must discard.
bool MustDiscard(const SeatRecord& seat);

// A record of the local seat with SubByte and ExtraByte 0.
void SendAnswer(Client& client, int16_t command, const std::array<int16_t, 4>& params);
// A tile as a claim carries it: (tile And &HFFF) Or &H2000.
int16_t ClaimTile(int16_t tile);

// Sends the pass unless the prompt was answered already.
void PassOnce(Client& client);

// Countdown back to TurnTimeout, stopped, its figure hidden.
void StopTurnCountdown(Client& client);
// The same only while the hand need not discard; a discard keeps the countdown running.
void StopTurnCountdownUnlessDiscarding(Client& client);
// A shortened countdown for a choice of pictures: TurnTimeout \ 2, shown green in front.
void StartChoiceCountdown(Client& client);

// Hides the claim buttons whose bit (1 << index) is in `mask`.
void HideClaimButtons(Client& client, int mask);
// Every claim button grey and disabled, and hidden too when `hide` is set.
void PutClaimButtonsAway(Client& client, bool hide);

// A claim that cannot be made after its button was pressed: the prompt is passed, and a hand that
// must discard gets its discard and a fresh countdown back, so the turn does not hang.
void PassInsteadOfClaim(Client& client, const char* who);

// Hides the not-enough-fan notice while it is armed.
void HideArmedNotice(Client& client);
