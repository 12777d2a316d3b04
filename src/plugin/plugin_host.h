#pragma once
// The host of an item plug-in library: loads <program folder>/plugin/tools/<ProgID>.so, creates its
// object and calls its methods by name through the C interface of mj_plugin_abi.h.

#include <QHash>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "plugin/plugin_value.h"

class PluginLibrary;

class PluginHost {
 public:
  ~PluginHost();
  PluginHost(const PluginHost&) = delete;
  PluginHost& operator=(const PluginHost&) = delete;

  // The library's path for a ProgID under the program folder.
  static QString LibraryPath(const QString& programFolder, const QString& progId);
  // Opens the library at an absolute path and creates its object; nothing when the file is missing,
  // is no plug-in of this interface, or makes no object.
  static std::unique_ptr<PluginHost> Create(const QString& libraryPath, const QString& progId);

  // Calls a method (its name matched ignoring ASCII case) and takes back the by-reference arguments;
  // nothing for a missing method or a failed call.
  std::optional<PluginValue> Invoke(const QString& method, std::vector<PluginValue>& args);
  void* Object() const { return object_; }

 private:
  PluginHost(std::unique_ptr<PluginLibrary> library, void* object);
  std::unique_ptr<PluginLibrary> library_;
  void* object_ = nullptr;
  QHash<QString, QByteArray> methods_;  // lower-case name -> the plug-in's spelling
};
