#pragma once
// What the main loop, the lobby procedure and the table reset change on the table window. Each does
// nothing while the client has no table window (tests of the loop's logic).

#include <QString>
#include <cstdint>

struct Client;

void ShowSystemLine(Client& client, const QString& text);  // empties line 0 of the system box, then adds
void ClearSystemLines(Client& client);
void MinimizeTableWindow(Client& client);
void SetTileVisible(Client& client, int image, bool visible);
void ToggleTileVisible(Client& client, int image);
// Gives the chat button AnNiu(1) the picture of ButtonPictures(entry).
void ShowChatButtonPicture(Client& client, int entry);
void ShowStartButtonPicture(Client& client, int entry);
// The countdown figure in Number beside Time_Img: red at 5 or less, green above.
void ShowCountdownFigure(Client& client, int16_t value);
// The countdown's place beside the wealth badge: the local seat's turn and the ready countdown show
// it there. Another seat's turn moves it beside that seat; the left seat's place covers the badges.
void PlaceLocalCountdown(Client& client);
// The first figure of a countdown: green, or coloured by its value as ShowCountdownFigure does.
enum class FirstFigure { Green, ByValue };
// The countdown at the place it was put: the seconds in Number, Number and Time_Img shown and
// brought to the front with the figure over the clock.
void ShowCountdown(Client& client, int16_t seconds, FirstFigure colour = FirstFigure::Green);
void HideCountdown(Client& client);
void HideClaimBubble(Client& client, int16_t index);
void ShowSeatChangePanel(Client& client, const QString& caption, const QString& page);
void ShowShuffleCaption(Client& client, const QString& caption);
void HideSeatChangePanel(Client& client);
// Portraits and labels of the four seats, the results boards, the ready marks, the claim bubbles
// and words, the wild-tile panels and the chat window's list emptied or hidden.
void ClearSeatDisplays(Client& client);
