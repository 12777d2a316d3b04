#include "platform/ini_profile.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QHash>
#include <QSaveFile>
#include <vector>

#include "platform/gbk_codec.h"

namespace platform {
namespace {

struct Line {
  QByteArray text;     // without its ending
  QByteArray ending;   // "\r\n", "\n" or "" for a last line without one
};

enum class Kind { Other, Section, Entry };

struct Parsed {
  Kind kind = Kind::Other;
  QByteArray name;   // section or key name, trimmed
  QByteArray value;  // entry value, trimmed
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

QByteArray Trimmed(const QByteArray& bytes) {
  qsizetype begin = 0;
  qsizetype end = bytes.size();
  // Blanks are never trail bytes of a GBK pair (those are 0x40 and above), so this is safe.
  while (begin < end && IsBlank(bytes[begin])) ++begin;
  while (end > begin && IsBlank(bytes[end - 1])) --end;
  return bytes.mid(begin, end - begin);
}

// Length of the GBK unit starting at i: 2 for a lead byte with a byte after it, else 1.
qsizetype UnitLength(const QByteArray& bytes, qsizetype i) {
  return static_cast<unsigned char>(bytes[i]) >= 0x81 && i + 1 < bytes.size() ? 2 : 1;
}

Parsed Parse(const QByteArray& raw) {
  Parsed p;
  const QByteArray line = Trimmed(raw);
  if (line.startsWith('[')) {
    // Walk by GBK units: a ']' may be the trail byte of a two-byte character.
    for (qsizetype i = 1; i < line.size(); i += UnitLength(line, i)) {
      if (line[i] == ']') {
        p.kind = Kind::Section;
        p.name = Trimmed(line.mid(1, i - 1));
        return p;
      }
    }
    return p;
  }
  // '=' (0x3D) is never a trail byte either.
  const qsizetype eq = line.indexOf('=');
  if (eq <= 0) return p;
  p.kind = Kind::Entry;
  p.name = Trimmed(line.left(eq));
  p.value = Trimmed(line.mid(eq + 1));
  return p;
}

// Names match without regard to case: a name from the file (already trimmed of blanks) and a wanted
// name (trimmed here) are compared folded, so that a write can look them up in a hash. A search
// folds the wanted name once.
QString NameInFile(const QByteArray& name) { return DecodeGbk(name).toCaseFolded(); }
QString WantedName(const QString& name) { return name.trimmed().toCaseFolded(); }

std::vector<Line> SplitLines(const QByteArray& bytes) {
  std::vector<Line> lines;
  qsizetype start = 0;
  while (start < bytes.size()) {
    const qsizetype nl = bytes.indexOf('\n', start);
    if (nl < 0) {
      lines.push_back({bytes.mid(start), QByteArray()});
      break;
    }
    const bool crlf = nl > start && bytes[nl - 1] == '\r';
    const qsizetype textEnd = crlf ? nl - 1 : nl;
    lines.push_back({bytes.mid(start, textEnd - start), crlf ? QByteArray("\r\n") : QByteArray("\n")});
    start = nl + 1;
  }
  return lines;
}

// Half-open range of a section: its header line and every line up to the next header.
struct SectionRange {
  qsizetype header = -1;
  qsizetype end = -1;
};

SectionRange FindSection(const std::vector<Line>& lines, const QString& section) {
  SectionRange r;
  const QString wanted = WantedName(section);
  for (qsizetype i = 0; i < static_cast<qsizetype>(lines.size()); ++i) {
    const Parsed p = Parse(lines[i].text);
    if (p.kind != Kind::Section) continue;
    if (r.header >= 0) {
      r.end = i;
      return r;
    }
    if (NameInFile(p.name) == wanted) r.header = i;
  }
  if (r.header >= 0) r.end = static_cast<qsizetype>(lines.size());
  return r;
}

qsizetype FindKey(const std::vector<Line>& lines, const SectionRange& r, const QString& key) {
  const QString wanted = WantedName(key);
  for (qsizetype i = r.header + 1; i < r.end; ++i) {
    const Parsed p = Parse(lines[i].text);
    if (p.kind == Kind::Entry && NameInFile(p.name) == wanted) return i;
  }
  return -1;
}

QByteArray StripQuotes(const QByteArray& value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    return value.mid(1, value.size() - 2);
  return value;
}

QByteArray CutToBytes(const QByteArray& bytes, qsizetype limit) {
  qsizetype end = 0;
  while (end < bytes.size()) {
    const qsizetype next = end + UnitLength(bytes, end);
    if (next > limit) break;
    end = next;
  }
  return bytes.left(end);
}

bool ReadFile(const QString& fileName, QByteArray* bytes, bool* exists) {
  QFile file(fileName);
  *exists = file.exists();
  if (!*exists) return true;
  if (!file.open(QIODevice::ReadOnly)) return false;
  *bytes = file.readAll();
  return file.error() == QFileDevice::NoError;
}

bool WriteFile(const QString& fileName, const std::vector<Line>& lines) {
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly)) return false;
  for (const Line& line : lines) {
    file.write(line.text);
    file.write(line.ending);
  }
  return file.commit();
}

bool HasLineBreak(const QString& s) { return s.contains(QChar('\n')) || s.contains(QChar('\r')); }

// New lines follow the file's own line ending; a new file gets the usual CRLF.
QByteArray FileEnding(const std::vector<Line>& lines) {
  for (const Line& l : lines)
    if (!l.ending.isEmpty()) return l.ending;
  return "\r\n";
}

// Only a line added at the end needs the last line closed first.
void CloseLastLine(std::vector<Line>& lines, const QByteArray& ending) {
  if (!lines.empty() && lines.back().ending.isEmpty()) lines.back().ending = ending;
}

// Writes every key=value into the section as that many single writes would: a key's first line in
// the section replaced, a new key after the section's last non-blank line (so after the keys added
// before it), a missing section added at the end of the file. The section is read once, so n keys
// into a section of m lines cost n + m steps, not n * m.
void SetEntries(std::vector<Line>& lines, const QString& section,
                const std::vector<std::pair<QString, QString>>& entries) {
  if (entries.empty()) return;
  const QByteArray ending = FileEnding(lines);
  SectionRange r = FindSection(lines, section);
  if (r.header < 0) {
    CloseLastLine(lines, ending);
    lines.push_back({'[' + EncodeGbk(section.trimmed()) + ']', ending});
    r = {static_cast<qsizetype>(lines.size()) - 1, static_cast<qsizetype>(lines.size())};
  }
  // Each name's line: an index into lines, or -1 - i for the i-th line this write adds.
  QHash<QString, qsizetype> lineOf;
  qsizetype insertAt = r.header + 1;
  for (qsizetype i = r.header + 1; i < r.end; ++i) {
    const Parsed p = Parse(lines[i].text);
    if (p.kind == Kind::Entry) {
      const QString name = NameInFile(p.name);
      if (!lineOf.contains(name)) lineOf.insert(name, i);
    }
    // After the section's last non-blank line, so blank lines before the next header stay put.
    if (!Trimmed(lines[i].text).isEmpty()) insertAt = i + 1;
  }
  std::vector<Line> added;
  for (const auto& [key, value] : entries) {
    const QByteArray text = EncodeGbk(key.trimmed()) + '=' + EncodeGbk(value);
    const QString name = WantedName(key);
    const auto found = lineOf.constFind(name);
    if (found == lineOf.cend()) {
      lineOf.insert(name, -1 - static_cast<qsizetype>(added.size()));
      added.push_back({text, ending});
    } else if (*found >= 0) {
      lines[size_t(*found)].text = text;
    } else {
      added[size_t(-1 - *found)].text = text;
    }
  }
  if (added.empty()) return;
  if (insertAt == static_cast<qsizetype>(lines.size())) CloseLastLine(lines, ending);
  lines.insert(lines.begin() + insertAt, added.begin(), added.end());
}

bool BreaksStructure(const QString& section, const QString* key, const QString* value) {
  return HasLineBreak(section) || section.contains(QChar(']')) ||
         (key && (HasLineBreak(*key) || key->contains(QChar('=')) || key->trimmed().isEmpty() ||
                  key->trimmed().startsWith(QChar('[')))) ||
         (value && HasLineBreak(*value));
}

}  // namespace

namespace {

// What a read hands back: the value (or the default) cut to the buffer and decoded.
QString CutValue(const QByteArray& found, int bufferSize, const QString& fileName, const QString& section,
                 const QString& key) {
  if (bufferSize <= 0) return QString();
  bool ok = true;
  const QString value = DecodeGbk(CutToBytes(found, bufferSize - 1), &ok);
  if (!ok) qWarning() << "INI profile: undecodable bytes in" << fileName << section << key;
  return value;
}

}  // namespace

QString GetPrivateProfileString(const QString& section, const QString& key, const QString& defaultValue,
                                int bufferSize, const QString& fileName) {
  if (bufferSize <= 0) return QString();
  QByteArray bytes;
  bool exists = false;
  QByteArray found = EncodeGbk(defaultValue);
  if (ReadFile(fileName, &bytes, &exists) && exists) {
    const std::vector<Line> lines = SplitLines(bytes);
    const SectionRange r = FindSection(lines, section);
    if (r.header >= 0) {
      const qsizetype at = FindKey(lines, r, key);
      if (at >= 0) found = StripQuotes(Parse(lines[at].text).value);
    }
  }
  return CutValue(found, bufferSize, fileName, section, key);
}

ProfileSection ReadPrivateProfileSection(const QString& section, const QString& fileName) {
  ProfileSection s;
  s.fileName_ = fileName;
  s.section_ = section;
  QByteArray bytes;
  bool exists = false;
  if (!ReadFile(fileName, &bytes, &exists) || !exists) return s;
  const std::vector<Line> lines = SplitLines(bytes);
  const SectionRange r = FindSection(lines, section);
  if (r.header < 0) return s;
  for (qsizetype i = r.header + 1; i < r.end; ++i) {
    const Parsed p = Parse(lines[size_t(i)].text);
    if (p.kind != Kind::Entry) continue;
    const QString name = NameInFile(p.name);
    if (!s.values_.contains(name)) s.values_.insert(name, StripQuotes(p.value));
  }
  return s;
}

QString ProfileSection::Value(const QString& key, const QString& defaultValue, int bufferSize) const {
  const auto found = values_.constFind(WantedName(key));
  return CutValue(found == values_.cend() ? EncodeGbk(defaultValue) : *found, bufferSize, fileName_, section_, key);
}

namespace {

// The file's lines as a write starts from them (none for a file that does not exist yet).
bool ReadLines(const QString& fileName, std::vector<Line>& lines) {
  QByteArray bytes;
  bool exists = false;
  if (!ReadFile(fileName, &bytes, &exists)) {
    qWarning() << "INI profile: cannot read" << fileName;
    return false;
  }
  lines = SplitLines(bytes);
  return true;
}

bool WriteLines(const QString& fileName, const std::vector<Line>& lines) {
  if (!WriteFile(fileName, lines)) {
    qWarning() << "INI profile: cannot write" << fileName;
    return false;
  }
  return true;
}

}  // namespace

bool WritePrivateProfileString(const QString& section, const std::optional<QString>& key,
                               const std::optional<QString>& value, const QString& fileName) {
  if (BreaksStructure(section, key ? &*key : nullptr, value ? &*value : nullptr)) {
    qWarning() << "INI profile: refused a write that would break the structure of" << fileName;
    return false;
  }
  std::vector<Line> lines;
  if (!ReadLines(fileName, lines)) return false;
  const SectionRange r = FindSection(lines, section);
  const bool deleting = !key || !value;
  if (deleting) {
    if (r.header < 0) return true;  // nothing to delete; the file is left alone (or not created)
    if (!key) {
      lines.erase(lines.begin() + r.header, lines.begin() + r.end);
    } else {
      const qsizetype at = FindKey(lines, r, *key);
      if (at < 0) return true;
      lines.erase(lines.begin() + at);
    }
  } else {
    SetEntries(lines, section, {{*key, *value}});
  }
  return WriteLines(fileName, lines);
}

bool WritePrivateProfileKeys(const QString& section, const std::vector<std::pair<QString, QString>>& entries,
                             const QString& fileName) {
  for (const auto& [key, value] : entries) {
    if (BreaksStructure(section, &key, &value)) {
      qWarning() << "INI profile: refused a write that would break the structure of" << fileName;
      return false;
    }
  }
  std::vector<Line> lines;
  if (!ReadLines(fileName, lines)) return false;
  SetEntries(lines, section, entries);
  return WriteLines(fileName, lines);
}

bool RemoveProfileFile(const QString& fileName) {
  const QFileInfo file(fileName);
  QDir folder = file.absoluteDir();
  // The write's temporary copy is named after the file, so a kill between its creation and the
  // replace leaves it there for good; nothing else names it.
  const QRegularExpression copy(QRegularExpression::anchoredPattern(
      QRegularExpression::escape(file.fileName()) + QStringLiteral("\\.[A-Za-z0-9]{6}")));
  bool removed = !file.exists() || QFile::remove(fileName);
  for (const QString& name : folder.entryList({file.fileName() + QStringLiteral(".*")}, QDir::Files | QDir::Hidden))
    if (copy.match(name).hasMatch()) removed = folder.remove(name) && removed;
  return removed;
}

}  // namespace platform
