#include "social/chat_line.h"

void ShowChatLine(Client& /*client*/, const ChatLine& /*line*/) {}
