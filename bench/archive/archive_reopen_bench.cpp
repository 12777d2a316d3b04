// Reopening one board of a large results archive: every key of its section read from one pass over
// the file (what a reopen does) against each key read on its own (a pass over the file per key).
// Prints both times and their ratio. Arguments: earlier boards (default 185, about 10 MB), lines
// per list of the board reopened (default 300), keys timed one by one (default 100; the per-key
// time is scaled to the whole board).
#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "core/ini_file.h"

namespace {

QByteArray Board(int hand, int linesPerList, QStringList* keys) {
  QByteArray text = "[juNum:" + QByteArray::number(hand) + "]\r\n";
  for (int i = 0; i < 8; ++i) {
    const QByteArray count = "count( " + QByteArray::number(i) + " )";
    text += count + "=" + QByteArray::number(linesPerList) + "\r\n";
    if (keys) keys->append(QString::fromLatin1(count));
    for (int j = 0; j < linesPerList; ++j) {
      const QByteArray key = count + "( " + QByteArray::number(j) + " )";
      text += key + "=   hand " + QByteArray::number(hand) + " line " + QByteArray::number(j) + QByteArray(30, '.') + "\r\n";
      if (keys) keys->append(QString::fromLatin1(key));
    }
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  const int earlier = argc > 1 ? std::atoi(argv[1]) : 185;
  const int lines = argc > 2 ? std::atoi(argv[2]) : 300;
  const int sampled = argc > 3 ? std::atoi(argv[3]) : 100;
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("info.vqx"));
  QByteArray archive;
  for (int hand = 1; hand <= earlier; ++hand) archive += Board(hand, 100, nullptr);
  QStringList keys;
  const int reopened = earlier + 1;
  archive += Board(reopened, lines, &keys);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(archive) != archive.size()) return 1;
  file.close();

  classIniFile ini;
  ini.INIFileName(path);
  const QString section = QStringLiteral("juNum:%1").arg(reopened);
  QElapsedTimer timer;
  timer.start();
  const IniSection whole = ini.GetIniSection(section);
  qsizetype bytes = 0;
  for (const QString& key : keys) bytes += whole.GetIniKey(key).size();
  const double onePassMs = double(timer.nsecsElapsed()) / 1e6;

  const int n = std::min<int>(sampled, int(keys.size()));
  timer.restart();
  for (int k = 0; k < n; ++k) bytes -= ini.GetIniKey(section, keys[k]).size();
  const double perKeyMs = double(timer.nsecsElapsed()) / 1e6 / n;
  const double keyByKeyMs = perKeyMs * double(keys.size());

  std::printf("archive %.1f MB, %lld keys reopened (checksum %lld)\n", double(archive.size()) / 1e6,
              static_cast<long long>(keys.size()), static_cast<long long>(bytes));
  std::printf("one pass     %10.1f ms\n", onePassMs);
  std::printf("key by key   %10.1f ms (%.3f ms a key over %d keys, scaled)\n", keyByKeyMs, perKeyMs, n);
  std::printf("ratio        %10.0f\n", keyByKeyMs / onePassMs);
  return 0;
}
