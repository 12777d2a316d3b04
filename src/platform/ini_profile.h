#pragma once
// The two profile calls of the INI-file class, on plain files in GBK:
// - section and key names match without regard to case and to blanks around them;
// - a value comes back without the blanks (spaces, tabs) around it, and without one pair of
//   matching quotes ('' or "") around it;
// - a value is cut to bufferSize - 1 bytes of GBK, never inside a two-byte character;
// - a write creates the file and the section as needed, changes only the line of the key (or the
//   lines it adds or removes) and keeps every other byte of the file as it was;
// - the file is replaced through a temporary file beside it, so a failed write leaves it intact.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace platform {

// The value of key in section of the file, or defaultValue (cut the same way) when the file, the
// section or the key is missing. bufferSize counts bytes including the closing NUL; 0 or less
// gives an empty string.
QString GetPrivateProfileString(const QString& section, const QString& key, const QString& defaultValue,
                                int bufferSize, const QString& fileName);

// The keys of one section, found in one pass over the file: Value gives for each key what
// GetPrivateProfileString gives, without reading the file again.
class ProfileSection {
 public:
  QString Value(const QString& key, const QString& defaultValue, int bufferSize) const;

 private:
  friend ProfileSection ReadPrivateProfileSection(const QString& section, const QString& fileName);
  QString fileName_;
  QString section_;
  QHash<QString, QByteArray> values_;  // by folded name; the first line of a name wins
};

// Empty (every key missing) when the file or the section is missing or unreadable.
ProfileSection ReadPrivateProfileSection(const QString& section, const QString& fileName);

// key and value given: writes key=value. value absent: deletes the key. key absent: deletes the
// section with all its lines. Returns false when the file could not be read or written, or when a
// name or value would break the file's structure (a line break anywhere; a key that is empty,
// holds '=' or starts with '['; a section holding ']'); the file is then unchanged.
bool WritePrivateProfileString(const QString& section, const std::optional<QString>& key,
                               const std::optional<QString>& value, const QString& fileName);

// Writes every key=value of entries into section in order, as that many calls of the write above
// would, with one replacement of the file. Refused as a whole (false, file unchanged) when any
// name or value would break the file's structure.
bool WritePrivateProfileKeys(const QString& section, const std::vector<std::pair<QString, QString>>& entries,
                             const QString& fileName);

// Deletes the file and every copy a write cut off by the end of the program left beside it (the
// file's name, a dot and six letters or digits). Returns false when one of them stays.
bool RemoveProfileFile(const QString& fileName);

}  // namespace platform
