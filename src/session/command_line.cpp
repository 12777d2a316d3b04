/*
 * Cuts the lobby's argument text at each "$" and stores the pieces by position, converting the
 * numeric ones. ReadCommandLine first settles WatchMode from the last character, because that
 * decides how the text after field 5 is read, then passes each piece to StoreField until one is
 * refused or the text runs out.
 */
#include "session/command_line.h"

#include "core/general_helpers.h"

namespace {

// A field was given: store it by its position (1-based); false when the value is not acceptable.
bool StoreField(int index, const QString& text, CommandLineFields& f) {
  switch (index) {
    case 1: f.LoginAccount = text; return true;
    case 2: f.LoginPassword = text; return true;
    case 3: f.ServerHost = text; return true;
    case 4: return ToInt16(text, f.ServerPort);
    case 5: f.RoomText = text; return true;
    case 6: return ToInt16(text, f.ConnectMode);
    case 7: f.ProxyHost = text; return true;
    case 8: return ToInt16(text, f.ProxyPort);
    case 9:
      // The length is kept in one byte: 256 characters would be stored as length 0.
      if (text.size() > 255) return false;
      f.ProxyUser = text;
      f.ProxyUserLength = static_cast<uint8_t>(text.size());
      return true;
    case 10:
      if (text.size() > 255) return false;
      f.ProxyPassword = text;
      f.ProxyPasswordLength = static_cast<uint8_t>(text.size());
      return true;
    case 11:
      if (LeadingNumber(text) == 1.0) f.CustomLobbyMode = -1;
      return true;
    case 12: f.LobbyTitle = text; return true;
    case 13: f.WindowCaption = text; return true;
    case 14: return ToInt16(text, f.ItemPluginAllowed);
    case 15: return ToInt16(text, f.ItemPluginArg);
    default: return true;
  }
}

}  // namespace

CommandLineError ReadCommandLine(const QString& line, CommandLineFields& f) {
  QString rest = line.trimmed();
  if (rest.isEmpty()) return CommandLineError::Empty;
  f.WatchMode = rest.endsWith(QLatin1Char('$')) ? 0 : -1;
  for (int field = 1; field <= 15; ++field) {
    const qsizetype cut = rest.indexOf(QLatin1Char('$'));
    // A last piece without its closing "$" is not stored as a field.
    if (cut < 0) break;  // this field and every later one keep their initial values
    const QString text = rest.left(cut);
    if (field == 5 && f.WatchMode) {
      // In "…room$12345" the text after the fifth "$" is the watched user's id. It is read before
      // RoomText is stored, so a bad id leaves RoomText as it was.
      if (!ToDouble(rest.mid(cut + 1), f.WatchedUserId)) return CommandLineError::BadField;
    }
    if (!StoreField(field, text, f)) return CommandLineError::BadField;
    rest = rest.mid(cut + 1);
    // A spectator's line takes the first five fields only.
    if (field == 5 && f.WatchMode) break;
  }
  return CommandLineError::None;
}
