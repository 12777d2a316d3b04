#include "results/hand_archive.h"

#include <QtGlobal>
#include <cmath>
#include <utility>
#include <vector>

#include "core/general_helpers.h"
#include "core/ini_file.h"
#include "platform/ini_profile.h"
#include "results/score_board.h"
#include "state/client.h"
#include "table/resource_pictures.h"

namespace {

// The largest line count a stored list may ask for.
constexpr double kMostLines = 10000;

QString Section(int hand) { return QStringLiteral("juNum:") + QString::number(hand); }
QString NameKey(int i) { return QStringLiteral("name( %1 )").arg(i); }
QString FaceKey(int i) { return QStringLiteral("PicIndex( %1 )").arg(i); }
QString CountKey(int i) { return QStringLiteral("count( %1 )").arg(i); }
QString LineKey(int i, int j) { return CountKey(i) + QStringLiteral("( %1 )").arg(j); }
QString ColourKey(int i) { return CountKey(i) + QStringLiteral(" ForeColor"); }

// Names and lines come from the server and the plug-in: a line break would add sections and keys.
QString OneLine(QString text) {
  for (QChar& ch : text)
    if (ch == QChar('\r') || ch == QChar('\n') || ch == QChar(0)) ch = QChar(' ');
  return text;
}

bool OpenArchive(const Client& c, classIniFile& ini) {
  const QString path = HandArchivePath(c);
  if (path.isEmpty()) return false;
  ini.INIFileName(path);
  return true;
}

}  // namespace

QString HandArchivePath(const Client& c) {
  const QString folder = c.connection.ProgramFolderPath();
  if (folder.isEmpty()) return QString();
  return folder + QStringLiteral("/info.vqx");
}

void DeleteHandArchive(Client& c) {
  // Without a program folder there is no archive of ours to delete (never a file at the root).
  const QString path = HandArchivePath(c);
  if (!path.isEmpty() && !platform::RemoveProfileFile(path)) qWarning() << "DeleteHandArchive: cannot delete" << path;
}

void SaveHandResult(Client& c, int hand) {
  classIniFile ini;
  if (!OpenArchive(c, ini)) return;
  ScoreBoard& score = ScoreWindow(c);
  std::vector<std::pair<QString, QString>> keys;
  for (int i = 0; i < 4; ++i) {
    keys.emplace_back(NameKey(i), OneLine(c.seating.SeatDisplay[0][size_t(i)]));
    keys.emplace_back(FaceKey(i), OneLine(c.seating.SeatDisplay[1][size_t(i)]));
  }
  for (int i = 0; i < 8; ++i) {
    forms::ListBox& list = score.State(i);
    keys.emplace_back(CountKey(i), QString::number(list.ListCount()));
    for (int j = 0; j < list.ListCount(); ++j) keys.emplace_back(LineKey(i, j), OneLine(list.List(j)));
  }
  for (int i = 0; i < 4; ++i) keys.emplace_back(ColourKey(i), QString::number(ColourNumber(score.State(i).ForeColor())));
  ini.WriteIniKeys(Section(hand), keys);
}

void LoadHandResult(Client& c, int hand) {
  if (hand == kNoHand) return;
  classIniFile ini;
  if (!OpenArchive(c, ini)) return;
  ScoreBoard& score = ScoreWindow(c);
  // One read of the section: a board of thousands of lines in a large archive would otherwise
  // parse the file once per line.
  const IniSection section = ini.GetIniSection(Section(hand));
  // A section that ends early must not leave the board on show beside the stored hand's lines.
  for (int i = 0; i < 8; ++i) score.State(i).Clear();
  for (int i = 0; i < 4; ++i) {
    score.ID(i).SetCaption(section.GetIniKey(NameKey(i)));
    const QString face = section.GetIniKey(FaceKey(i));
    if (face.isEmpty()) continue;
    double index = 0;
    if (!ToDouble(face, index) || index != std::floor(index) || index < 0 || index > 19) {
      qWarning() << "LoadHandResult: face index" << face << "ignored";
      continue;
    }
    LoadResourcePicture(c, c.display.FacePictures[size_t(index)], QStringLiteral("GIF"), &score.Tou(i));
  }
  for (int i = 0; i < 8; ++i) {
    const QString countText = section.GetIniKey(CountKey(i));
    double wanted = 0;
    // The writer never stores a count that is no number or one above kMostLines: such a count ends
    // the load as a missing one does, instead of asking for millions of lines.
    if (!ToDouble(countText, wanted) || !(wanted <= kMostLines)) {
      if (!countText.isEmpty()) qWarning() << "LoadHandResult: count" << countText << "ends the load";
      return;
    }
    // A fractional count is rounded down; one below 1 leaves the list empty.
    const int count = wanted < 1 ? 0 : int(std::floor(wanted));
    forms::ListBox& list = score.State(i);
    for (int j = 0; j < count; ++j) {
      const QString line = section.GetIniKey(LineKey(i, j));
      list.AddItem(line.isEmpty() ? QStringLiteral(" ") : line);
    }
  }
  for (int i = 0; i < 4; ++i) {
    const QString colourText = section.GetIniKey(ColourKey(i));
    double colour = 0;
    if (!ToDouble(colourText, colour) || colour < -2147483648.0 || colour > 2147483647.0) {
      qWarning() << "LoadHandResult: colour" << colourText << "ignored";
      continue;
    }
    score.State(i).SetForeColor(ColourOfNumber(int32_t(std::lround(colour))));
  }
}
