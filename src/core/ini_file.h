#pragma once
// Keys of one INI file (the results archive, the quick-phrase file): set INIFileName to the full
// path, then read, write or delete. No file stays open between calls and no call reports an error:
// a missing or unreadable file reads as empty values, a failed write leaves the file as it was.

#include <QString>
#include <utility>
#include <vector>

#include "platform/ini_profile.h"

// One section read in one pass: GetIniKey gives what classIniFile::GetIniKey gives for the same
// section, so a reader of many keys does not parse the file once per key.
class IniSection {
 public:
  explicit IniSection(platform::ProfileSection section) : section_(std::move(section)) {}
  QString GetIniKey(const QString& key) const;

 private:
  platform::ProfileSection section_;
};

class classIniFile {
 public:
  // No caller in the client (WriteIniKeys writes the archive); kept as part of the class.
  void WriteIniKey(const QString& section, const QString& key, const QString& value);
  // The keys in order, as that many WriteIniKey calls would write them, in one rewrite of the file.
  void WriteIniKeys(const QString& section, const std::vector<std::pair<QString, QString>>& entries);
  // Empty when the key, the section or the file is missing; no blanks around the value.
  QString GetIniKey(const QString& section, const QString& key) const;
  // The whole section at once, for a reader of many of its keys.
  IniSection GetIniSection(const QString& section) const;
  void INIFileName(const QString& path) { fileName_ = path; }
  QString INIFileName() const { return fileName_; }
  // The two deletes and the path helpers below have no caller in the client; kept as part of the
  // class.
  void DelIniKey(const QString& section, const QString& key);
  void DelIniSec(const QString& section);

 private:
  friend struct IniFileTestAccess;
  // folder & "\" & file with exactly one backslash between them; blanks are kept.
  static QString JoinPath(const QString& folder, const QString& file);
  void SetIniPath(const QString& folder, const QString& file) { INIFileName(JoinPath(folder, file)); }

  QString fileName_;
};
