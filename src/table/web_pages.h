#pragma once
// Pages for the two web panels. Their addresses come from the server, so only http:// and
// https:// addresses are ever loaded.

#include <QString>
#include <QUrl>
#include <optional>

#include "platform/web_panels.h"

struct Client;

// The address as a web page to load, or nothing when it is no http or https address.
std::optional<QUrl> WebPageAddress(const QString& address);
// Loads the page into the panel; an address that is no web page is not loaded (logged). True when
// it was loaded.
bool NavigateWebPanel(Client& client, platform::WebPanel panel, const QString& address);
