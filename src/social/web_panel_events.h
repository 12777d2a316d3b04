#pragma once
// What the table does when a web panel's page has loaded or its navigation failed.

#include "platform/web_panels.h"

struct Client;

// The notice panel over Bird once its page has loaded, unless a navigation of it ever failed.
void WebBrowser1_DocumentComplete(Client& client);
// The notice panel hidden for the rest of the run.
void WebBrowser1_NavigateError(Client& client);
void WebBrowser2_NavigateError(Client& client);
// Routes the panels' events to the handlers above.
void InstallWebPanelEvents(Client& client, platform::WebPanels& panels);
