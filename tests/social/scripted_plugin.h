/*
 * Lets a test play the plug-in: a copy of the library is loaded and handed a callback, a context
 * pointer and a null-terminated list of method names. Calls that the library passes to the
 * callback arrive in Handle(), which records the arguments as text, then runs the scripted answer
 * or reports True. The setters for strings, pictures and arrays fill an mj_var with malloc-family
 * memory, after FreeValue() has released what it held. A ScriptedPlugin must stay alive while its
 * callback is installed.
 */
#pragma once
// The test's side of the stand-in plug-in library (tests/support/fake_item_plugin.c): the library
// copied to <program folder>/plugin/tools/Tolvane.Mervask.so, every call recorded with its
// arguments' kinds and values, and the answers scripted per method.

#include <dlfcn.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

#include "plugin/mj_plugin_abi.h"

namespace plugin_testing {

struct PluginCall {
  QString method;
  QStringList args;  // "kind:value", by-reference ones with a leading "&"
};

// Numbers, booleans and objects own no memory here, so their p is only cleared. The kind is left
// as it was; the setters that call this overwrite it right after.
inline void FreeValue(mj_var& v) {
  if (v.kind == MJ_ARRAY + MJ_STRING && v.p) {
    // n1 is 0 for a one-dimensional array: 3 and 0 free 3 strings, 3 and 2 free 6.
    const int32_t n = v.n1 > 0 ? v.n0 * v.n1 : v.n0;
    for (int32_t k = 0; k < n; ++k) std::free(static_cast<char**>(v.p)[k]);
  }
  if (v.kind == MJ_STRING || v.kind == MJ_PICTURE || v.kind > MJ_ARRAY) std::free(v.p);
  v.p = nullptr;
}

inline void SetBool(mj_var& v, bool on) {
  v.kind = MJ_BOOL;
  v.i = on;
}
inline void SetInt(mj_var& v, int32_t kind, int64_t n) {
  v.kind = kind;
  v.i = n;
}
inline void SetString(mj_var& v, const QString& text) {
  FreeValue(v);
  const QByteArray utf8 = text.toUtf8();
  v.kind = MJ_STRING;
  // Counts UTF-8 bytes, not characters, without the terminator: two Chinese characters give 6.
  v.n0 = static_cast<int32_t>(utf8.size());
  v.p = strdup(utf8.constData());
}
inline void SetPicture(mj_var& v, const QByteArray& bytes) {
  FreeValue(v);
  v.kind = MJ_PICTURE;
  v.n0 = static_cast<int32_t>(bytes.size());
  // The spare byte keeps the request above zero, so an empty picture still gets a block; n0 holds
  // the real length.
  v.p = std::malloc(static_cast<size_t>(bytes.size()) + 1);
  std::memcpy(v.p, bytes.constData(), static_cast<size_t>(bytes.size()));
}
// An array of n0 (n1 0) or n0 x n1 numbers, row-major, as elementKind (MJ_U8 .. MJ_F64).
inline void SetNumbers(mj_var& v, int32_t elementKind, int32_t n0, int32_t n1, const std::vector<double>& values) {
  FreeValue(v);
  const size_t size = elementKind == MJ_U8 ? 1 : elementKind == MJ_I16 ? 2 : elementKind == MJ_I32 ? 4 : 8;
  const size_t count = static_cast<size_t>(n1 > 0 ? n0 * n1 : n0);
  v.kind = MJ_ARRAY + elementKind;
  v.n0 = n0;
  v.n1 = n1;
  // Zeroed memory, so elements past the end of values read as 0; surplus values are ignored. A 15
  // x 2 MJ_I32 array takes 30 elements of 4 bytes.
  v.p = std::calloc(count ? count : 1, size);
  for (size_t k = 0; k < count && k < values.size(); ++k) {
    const double n = values[k];
    if (elementKind == MJ_U8) static_cast<uint8_t*>(v.p)[k] = static_cast<uint8_t>(n);
    if (elementKind == MJ_I16) static_cast<int16_t*>(v.p)[k] = static_cast<int16_t>(n);
    if (elementKind == MJ_I32) static_cast<int32_t*>(v.p)[k] = static_cast<int32_t>(n);
    if (elementKind == MJ_F64) static_cast<double*>(v.p)[k] = n;
  }
}
inline void SetStrings(mj_var& v, int32_t n0, int32_t n1, const QStringList& values) {
  FreeValue(v);
  const int32_t count = n1 > 0 ? n0 * n1 : n0;
  v.kind = MJ_ARRAY + MJ_STRING;
  v.n0 = n0;
  v.n1 = n1;
  v.p = std::calloc(static_cast<size_t>(count ? count : 1), sizeof(char*));
  // value(k) gives an empty string past the end of the list, so each cell still gets a string that
  // FreeValue() can free.
  for (int32_t k = 0; k < count; ++k) static_cast<char**>(v.p)[k] = strdup(values.value(k).toUtf8().constData());
}

// A by-reference 15 x 2 array of MJ_I32 becomes "&i32[15x2]". Numeric arrays show their shape but
// not their values, and pictures their byte count; string arrays list their items too, row by row.
inline QString Describe(const mj_var& v) {
  const QString ref = v.byref ? QStringLiteral("&") : QString();
  const int32_t count = v.n1 > 0 ? v.n0 * v.n1 : v.n0;
  const QString shape = v.n1 > 0 ? QStringLiteral("[%1x%2]").arg(v.n0).arg(v.n1) : QStringLiteral("[%1]").arg(v.n0);
  switch (v.kind) {
    case MJ_MISSING: return ref + "missing";
    case MJ_BOOL: return ref + QStringLiteral("bool:%1").arg(v.i);
    case MJ_U8: return ref + QStringLiteral("u8:%1").arg(v.i);
    case MJ_I16: return ref + QStringLiteral("i16:%1").arg(v.i);
    case MJ_I32: return ref + QStringLiteral("i32:%1").arg(v.i);
    case MJ_F64: return ref + QStringLiteral("f64:%1").arg(v.f);
    case MJ_STRING: return ref + "str:" + QString::fromUtf8(static_cast<const char*>(v.p), v.n0);
    case MJ_OBJECT: return ref + (v.p ? "obj" : "obj:null");
    case MJ_PICTURE: return ref + QStringLiteral("pic:%1").arg(v.n0);
    case MJ_ARRAY + MJ_U8: return ref + "u8" + shape;
    case MJ_ARRAY + MJ_I16: return ref + "i16" + shape;
    case MJ_ARRAY + MJ_I32: return ref + "i32" + shape;
    case MJ_ARRAY + MJ_F64: return ref + "f64" + shape;
    case MJ_ARRAY + MJ_STRING: {
      QStringList items;
      for (int32_t k = 0; k < count; ++k) items << QString::fromUtf8(static_cast<char**>(v.p)[k]);
      return ref + "str" + shape + ":" + items.join(',');
    }
    default: return ref + QStringLiteral("kind%1").arg(v.kind);
  }
}

#ifndef FAKE_PLUGIN
#error "FAKE_PLUGIN names the stand-in plug-in library"
#endif

using Answer = std::function<int32_t(mj_var* args, int32_t argc, mj_var* result)>;

class ScriptedPlugin {
 public:
  // The default spellings: every method the client calls, in another case than the client's.
  static QStringList AllMethods() {
    return {"INITDLL",    "getbaoinfo", "CheckSendBuff", "GETSENDBUFF", "initshowend", "GetScoreInfo",
            "InitShowNext", "ShowGif",  "InitExit",      "SETUSERINFO", "ClearUser",   "REC_STATE",
            "ainit",      "rec_msg",    "SetKeyDown",    "SetBankState", "FixBuffPos", "UpdataMyProp",
            "ShowVqxVideo"};
  }

  explicit ScriptedPlugin(const QString& programFolder, const char* library = FAKE_PLUGIN,
                          const QStringList& methods = AllMethods()) {
    QDir(programFolder).mkpath(QStringLiteral("plugin/tools"));
    path_ = programFolder + QStringLiteral("/plugin/tools/Tolvane.Mervask.so");
    // QFile::copy() refuses to overwrite, so a library left by an earlier plug-in in the same
    // folder has to go first.
    QFile::remove(path_);
    QFile::copy(QString::fromUtf8(library), path_);
    handle_ = dlopen(QFile::encodeName(path_).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) return;
    // install_ is still null here, so this just builds the name list; the call below hands it
    // over.
    SetMethods(methods);
    using Install = void (*)(int32_t (*)(void*, const char*, mj_var*, int32_t, mj_var*), void*, const char* const*);
    install_ = reinterpret_cast<Install>(dlsym(handle_, "fake_plugin_install"));
    install_(&ScriptedPlugin::Handle, this, names_.data());
  }
  ~ScriptedPlugin() {
    if (!handle_) return;
    // Detached first: dlclose() drops just this handle, so the library may stay mapped through
    // another one and must not keep a pointer to this object.
    install_(nullptr, nullptr, nullptr);
    dlclose(handle_);
  }
  ScriptedPlugin(const ScriptedPlugin&) = delete;
  ScriptedPlugin& operator=(const ScriptedPlugin&) = delete;

  bool Loaded() const { return handle_ != nullptr; }
  void SetMethods(const QStringList& methods) {
    spellings_.clear();
    for (const QString& m : methods) spellings_.push_back(m.toLatin1());
    // The pointers lead into spellings_, so they are taken after it is filled and have to be
    // rebuilt whenever it changes.
    names_.clear();
    for (const QByteArray& s : spellings_) names_.push_back(s.constData());
    names_.push_back(nullptr);
    // The library was given the address of the name list, so a rebuilt list is installed anew.
    if (install_) install_(&ScriptedPlugin::Handle, this, names_.data());
  }
  int Counter(const char* name) const {
    auto f = reinterpret_cast<int (*)()>(dlsym(handle_, name));
    // -1 tells a missing symbol from a count of 0.
    return f ? f() : -1;
  }
  int ObjectsMade() const { return Counter("fake_plugin_objects_made"); }
  int ObjectsReleased() const { return Counter("fake_plugin_objects_released"); }
  // The calls of one method (the plug-in's spelling) in order.
  QList<PluginCall> CallsOf(const QString& method) const {
    QList<PluginCall> out;
    for (const PluginCall& c : calls)
      if (c.method == method) out.append(c);
    return out;
  }
  QStringList Methods() const {
    QStringList out;
    for (const PluginCall& c : calls) out << c.method;
    return out;
  }

  QList<PluginCall> calls;
  // Answers by the plug-in's spelling; a method without one answers True.
  std::map<QString, Answer> answers;

 private:
  // Static so that it fits the library's plain function pointer; ctx brings back the object passed
  // to install_.
  static int32_t Handle(void* ctx, const char* method, mj_var* args, int32_t argc, mj_var* result) {
    auto* self = static_cast<ScriptedPlugin*>(ctx);
    PluginCall call{QString::fromLatin1(method), {}};
    // Described before the answer runs, so the record shows what the client passed in, not what
    // the answer wrote to the outputs.
    for (int32_t k = 0; k < argc; ++k) call.args << Describe(args[k]);
    self->calls.append(call);
    auto it = self->answers.find(call.method);
    if (it != self->answers.end()) return it->second(args, argc, result);
    SetBool(*result, true);
    return 0;
  }

  QString path_;
  void* handle_ = nullptr;
  void (*install_)(int32_t (*)(void*, const char*, mj_var*, int32_t, mj_var*), void*, const char* const*) = nullptr;
  std::vector<QByteArray> spellings_;
  std::vector<const char*> names_;
};

}  // namespace plugin_testing
