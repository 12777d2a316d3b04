/*
 * Installs the handlers of the chat line, chat window, quick phrases and player card in turn.
 */
#include "social/social_controls.h"

#include "social/chat_send.h"
#include "social/chat_window.h"
#include "social/player_card.h"
#include "social/quick_phrases.h"

void InstallSocialControls(Client& c) {
  InstallChatLine(c);
  InstallChatWindow(c);
  InstallQuickPhrases(c);
  InstallPlayerCard(c);
}
