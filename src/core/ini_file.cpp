/*
 * Reads, writes and deletes ini entries through the platform's profile calls, using the file name
 * held by the object. Every method that touches the file first checks that a name is set; without
 * one, writes and deletions do nothing and reads come back empty. Values read singly or from a
 * loaded section pass through the same clean-up.
 */
#include "core/ini_file.h"

#include <QDebug>

#include "platform/ini_profile.h"

namespace {

constexpr int kBufferBytes = 1024;

// An empty path names no file; the profile calls would otherwise try the current directory.
bool HasPath(const QString& path) {
  if (!path.isEmpty()) return true;
  qWarning("classIniFile: INIFileName is not set");
  return false;
}

// The value sits in a blank-filled buffer closed by a NUL: trim the blanks, then drop the NULs.
QString FromBuffer(QString buffer) {
  // The NUL goes on before the trimming, so the backward scan stops at it at once. Leading blanks
  // go, but blanks at the end of the value survive: "  ab " gives "ab ".
  buffer += QChar(0);
  qsizetype begin = 0;
  qsizetype end = buffer.size();
  while (begin < end && buffer.at(begin) == QChar(' ')) ++begin;
  while (end > begin && buffer.at(end - 1) == QChar(' ')) --end;
  return buffer.mid(begin, end - begin).remove(QChar(0));
}

}  // namespace

QString IniSection::GetIniKey(const QString& key) const {
  return FromBuffer(section_.Value(key, QString(), kBufferBytes));
}

void classIniFile::WriteIniKey(const QString& section, const QString& key, const QString& value) {
  if (!HasPath(fileName_)) return;
  platform::WritePrivateProfileString(section, key, value, fileName_);
}

void classIniFile::WriteIniKeys(const QString& section, const std::vector<std::pair<QString, QString>>& entries) {
  if (!HasPath(fileName_)) return;
  platform::WritePrivateProfileKeys(section, entries, fileName_);
}

QString classIniFile::GetIniKey(const QString& section, const QString& key) const {
  if (!HasPath(fileName_)) return QString();
  return FromBuffer(platform::GetPrivateProfileString(section, key, QString(), kBufferBytes, fileName_));
}

// Reads the section once, so several keys can be looked up without opening the file for each.
IniSection classIniFile::GetIniSection(const QString& section) const {
  if (!HasPath(fileName_)) return IniSection(platform::ProfileSection());
  return IniSection(platform::ReadPrivateProfileSection(section, fileName_));
}

void classIniFile::DelIniKey(const QString& section, const QString& key) {
  if (!HasPath(fileName_)) return;
  // A missing value, unlike an empty one, makes the profile call remove the key.
  platform::WritePrivateProfileString(section, key, std::nullopt, fileName_);
}

void classIniFile::DelIniSec(const QString& section) {
  if (!HasPath(fileName_)) return;
  // With no key given, the whole section is removed and the value argument plays no part.
  platform::WritePrivateProfileString(section, std::nullopt, QString(), fileName_);
}

// Leaves exactly one backslash at the joint, however many either side brings. An empty folder
// still gives a path that starts with a backslash.
QString classIniFile::JoinPath(const QString& folder, const QString& file) {
  qsizetype folderEnd = folder.size();
  while (folderEnd > 0 && folder.at(folderEnd - 1) == QChar('\\')) --folderEnd;
  qsizetype fileStart = 0;
  while (fileStart < file.size() && file.at(fileStart) == QChar('\\')) ++fileStart;
  return folder.left(folderEnd) + QChar('\\') + file.mid(fileStart);
}
