#pragma once
// The chi and kong claims of the local hand: the options the row allows, the choice pictures
// Chi(0..5) and Gang(0..4) when there are several, and the senders that copy the claimed tiles into
// the next meld slots and send the claim.

#include <cstdint>

struct Client;

void OfferChi(Client& client, int16_t tile);
void Chi_Click(Client& client, int index);
void DoChi(Client& client, int16_t slotA, int16_t slotB);
// Without a pair of the tile in the row the prompt is passed instead.
void DoPeng(Client& client, int16_t tile);
void DeclareHu(Client& client);

void OfferKong(Client& client);
void Gang_Click(Client& client, int index);
void DoExposedKong(Client& client, int16_t slot);
void DoConcealedKong(Client& client, int16_t slot);
void DoSingleKong(Client& client, int16_t slot);

// Hides and disables every chi and kong choice picture. An open choice was built from the row and
// the discard of one prompt: the next prompt or any seat's claim ends it, so no click sends a
// claim of old slots with a new discard.
void HideClaimChoices(Client& client);

// Only five choice pictures exist: a sixth kong option is not offered.
inline constexpr int kKongOptions = 5;
