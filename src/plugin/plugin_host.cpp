/*
 * Loads an item plug-in from a shared library, creates one object in it and passes method calls
 * across a C interface. Create resolves the five entry points and checks the interface version
 * before the constructor asks the object for its method names. Invoke then turns each PluginValue
 * into an mj_var with ToVar, makes the call, reads results back with FromVar and releases the
 * buffers with FreeVar. Buffers that cross the boundary belong to the malloc family, while the
 * host keeps its own copies in Qt types. The object must be released before its library handle is
 * closed.
 */
#include "plugin/plugin_host.h"

#include <dlfcn.h>

#include <QDir>
#include <QFileInfo>
#include <QtDebug>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

using AbiFn = int32_t (*)();
using CreateFn = void* (*)(const char*);
using MethodsFn = const char* const* (*)(void*);
using InvokeFn = int32_t (*)(void*, const char*, mj_var*, int32_t, mj_var*);
using ReleaseFn = void (*)(void*);

// Bounds on what a plug-in may hand back; larger values are taken as missing.
constexpr int64_t kMaxElements = 1 << 20;
constexpr int64_t kMaxBytes = 64 << 20;
// The constructor stops storing names at this count, so a longer list is cut short rather than
// refused.
constexpr int kMaxMethods = 4096;

// Bytes per array element, or 0 for a kind that cannot be an array element; FromVar uses the 0 to
// reject such arrays.
size_t ElementSize(int32_t element) {
  switch (element) {
    case MJ_U8: return sizeof(uint8_t);
    case MJ_I16: return sizeof(int16_t);
    case MJ_I32: return sizeof(int32_t);
    case MJ_F64: return sizeof(double);
    case MJ_STRING: return sizeof(char*);
    default: return 0;
  }
}

// Returns a malloc copy that FreeVar later frees. At least one byte more than the data is
// reserved, so an empty input still gets a real block and the closing 0 fits: 3 picture bytes take
// a 4-byte block.
void* CopyOut(const QByteArray& bytes, bool terminate) {
  void* p = std::malloc(static_cast<size_t>(bytes.size()) + (terminate ? 1 : 0) + 1);
  if (!p) return nullptr;
  std::memcpy(p, bytes.constData(), static_cast<size_t>(bytes.size()));
  static_cast<char*>(p)[bytes.size()] = 0;
  return p;
}

// Builds the C form of a value. Strings, pictures and arrays get fresh buffers that the caller
// must hand to FreeVar; an object pointer is passed as it is and stays with its owner.
mj_var ToVar(const PluginValue& v) {
  mj_var out{};
  out.kind = v.kind;
  out.byref = v.byref ? 1 : 0;
  out.i = v.i;
  out.f = v.f;
  if (v.kind == MJ_STRING) {
    const QByteArray utf8 = v.text.toUtf8();
    out.n0 = static_cast<int32_t>(utf8.size());
    out.p = CopyOut(utf8, true);
  } else if (v.kind == MJ_PICTURE) {
    out.n0 = static_cast<int32_t>(v.bytes.size());
    out.p = CopyOut(v.bytes, false);
  } else if (v.kind == MJ_OBJECT) {
    out.p = v.object;
  } else if (v.kind > MJ_ARRAY) {
    const int32_t element = v.kind - MJ_ARRAY;
    out.n0 = v.n0;
    out.n1 = v.n1;
    const size_t count = static_cast<size_t>(v.Count());
    // An empty array travels with its shape and a null pointer, which ElementCount accepts on the
    // way back.
    if (count == 0) return out;
    out.p = std::calloc(count, ElementSize(element));
    if (!out.p) return out;
    for (size_t k = 0; k < count; ++k) {
      // A list shorter than the shape is padded, with 0 here and with empty strings below, so the
      // element count always matches n0 and n1.
      const double n = k < v.numbers.size() ? v.numbers[k] : 0.0;
      switch (element) {
        case MJ_U8: static_cast<uint8_t*>(out.p)[k] = static_cast<uint8_t>(n); break;
        case MJ_I16: static_cast<int16_t*>(out.p)[k] = static_cast<int16_t>(n); break;
        case MJ_I32: static_cast<int32_t*>(out.p)[k] = static_cast<int32_t>(n); break;
        case MJ_F64: static_cast<double*>(out.p)[k] = n; break;
        case MJ_STRING:
          static_cast<char**>(out.p)[k] =
              static_cast<char*>(CopyOut(v.strings.value(static_cast<qsizetype>(k)).toUtf8(), true));
          break;
        default: break;
      }
    }
  }
  return out;
}

// The number of elements a returned array claims, or -1 when its shape is not acceptable.
int64_t ElementCount(const mj_var& v) {
  // The product is taken in 64 bits because two 32-bit sizes can overflow: 3 x 4 gives 12, and 5
  // with n1 = 0 is a one-dimensional array of 5. A null pointer passes only when there are no
  // elements.
  if (v.n0 < 0 || v.n1 < 0) return -1;
  const int64_t count = v.n1 > 0 ? int64_t{v.n0} * v.n1 : v.n0;
  if (count > kMaxElements || (count > 0 && !v.p)) return -1;
  return count;
}

// A string element as the plug-in gave it: UTF-8 up to its 0 byte.
QString ElementString(const char* s) {
  // A null element becomes an empty string. The scan for the 0 byte stops at kMaxBytes, so longer
  // text is cut there.
  if (!s) return QString();
  return QString::fromUtf8(s, static_cast<qsizetype>(strnlen(s, kMaxBytes)));
}

// Copies a value out of the C form, so the result stays valid after FreeVar has released the
// buffers. Only an object pointer is carried over uncopied.
PluginValue FromVar(const mj_var& v) {
  PluginValue out;
  out.byref = v.byref != 0;
  switch (v.kind) {
    // Integers are narrowed to the width their kind names, whatever else the 64-bit field holds:
    // 261 given as MJ_U8 becomes 5. Any nonzero bool becomes 1.
    case MJ_BOOL: out.kind = v.kind; out.i = v.i != 0; return out;
    case MJ_U8: out.kind = v.kind; out.i = static_cast<uint8_t>(v.i); return out;
    case MJ_I16: out.kind = v.kind; out.i = static_cast<int16_t>(v.i); return out;
    case MJ_I32: out.kind = v.kind; out.i = static_cast<int32_t>(v.i); return out;
    case MJ_F64: out.kind = v.kind; out.f = v.f; return out;
    case MJ_OBJECT: out.kind = v.kind; out.object = v.p; return out;
    case MJ_STRING:
    case MJ_PICTURE:
      // Length and pointer are checked before anything is read; a null pointer is allowed only
      // with length 0.
      if (v.n0 < 0 || v.n0 > kMaxBytes || (v.n0 > 0 && !v.p)) break;
      out.kind = v.kind;
      if (v.kind == MJ_STRING)
        out.text = QString::fromUtf8(static_cast<const char*>(v.p), v.n0);
      else
        out.bytes = QByteArray(static_cast<const char*>(v.p), v.n0);
      return out;
    default: break;
  }
  const int32_t element = v.kind - MJ_ARRAY;
  const int64_t count = ElementCount(v);
  // The shape is checked before the first element is read, because the loop below relies on count
  // and v.p without further tests.
  if (ElementSize(element) == 0 || element == MJ_BOOL || count < 0) {
    if (v.kind != MJ_MISSING) qWarning("plug-in: a value of kind %d or shape is not accepted", v.kind);
    return PluginValue::Missing();
  }
  out.kind = v.kind;
  out.n0 = v.n0;
  out.n1 = v.n1;
  for (int64_t k = 0; k < count; ++k) {
    switch (element) {
      case MJ_U8: out.numbers.push_back(static_cast<const uint8_t*>(v.p)[k]); break;
      case MJ_I16: out.numbers.push_back(static_cast<const int16_t*>(v.p)[k]); break;
      case MJ_I32: out.numbers.push_back(static_cast<const int32_t*>(v.p)[k]); break;
      case MJ_F64: out.numbers.push_back(static_cast<const double*>(v.p)[k]); break;
      // Only strings get here, since ElementSize gave 0 for the element kinds not listed above.
      default: out.strings.append(ElementString(static_cast<char* const*>(v.p)[k])); break;
    }
  }
  return out;
}

// Frees by the kind the value has now, not the one it was sent with, so a buffer the plug-in puts
// in place must come from malloc as well. An object pointer is cleared but not freed.
void FreeVar(mj_var& v) {
  // The strings go first, because their pointers live in the array block freed below.
  if (v.kind == MJ_ARRAY + MJ_STRING && v.p) {
    const int64_t count = ElementCount(v);
    for (int64_t k = 0; k < count; ++k) std::free(static_cast<char**>(v.p)[k]);
  }
  if (v.kind == MJ_STRING || v.kind == MJ_PICTURE || v.kind > MJ_ARRAY) std::free(v.p);
  v.p = nullptr;
}

}  // namespace

// Owns the dlopen handle together with the entry points resolved from it, so the pointers and the
// handle share one lifetime.
class PluginLibrary {
 public:
  explicit PluginLibrary(void* handle) : handle_(handle) {}
  ~PluginLibrary() {
    if (handle_) dlclose(handle_);
  }
  // Gives null when the library has no such symbol; the caller tests for that before the first
  // call.
  template <typename Fn>
  Fn Symbol(const char* name) const {
    return reinterpret_cast<Fn>(dlsym(handle_, name));
  }
  CreateFn create = nullptr;
  MethodsFn methods = nullptr;
  InvokeFn invoke = nullptr;
  ReleaseFn release = nullptr;

 private:
  void* handle_;
};

// The folder is made absolute first because Create refuses a relative path. Folder /opt/game and
// ProgID A.B give /opt/game/plugin/tools/A.B.so.
QString PluginHost::LibraryPath(const QString& programFolder, const QString& progId) {
  return QDir(QFileInfo(programFolder).absoluteFilePath()).absoluteFilePath(QStringLiteral("plugin/tools/") + progId +
                                                                             QStringLiteral(".so"));
}

std::unique_ptr<PluginHost> PluginHost::Create(const QString& libraryPath, const QString& progId) {
  // Only an absolute path is loaded, so the loader never searches the working folder.
  if (!QFileInfo(libraryPath).isAbsolute() || !QFileInfo(libraryPath).isFile()) return nullptr;
  // The code stays mapped after the host lets go: a thread the plug-in started may outlive it.
  void* handle = dlopen(QFile::encodeName(libraryPath).constData(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!handle) {
    qWarning("plug-in: the library cannot be loaded: %s", dlerror());
    return nullptr;
  }
  auto library = std::make_unique<PluginLibrary>(handle);
  const auto abi = library->Symbol<AbiFn>("mj_plugin_abi");
  library->create = library->Symbol<CreateFn>("mj_plugin_create");
  library->methods = library->Symbol<MethodsFn>("mj_plugin_methods");
  library->invoke = library->Symbol<InvokeFn>("mj_plugin_invoke");
  library->release = library->Symbol<ReleaseFn>("mj_plugin_release");
  // The version function is called only once all five pointers are known to be set. On this return
  // the library object closes the handle.
  if (!abi || !library->create || !library->methods || !library->invoke || !library->release ||
      abi() != MJ_PLUGIN_ABI_VERSION) {
    qWarning("plug-in: the library is no item plug-in of this interface");
    return nullptr;
  }
  void* object = library->create(progId.toUtf8().constData());
  if (!object) return nullptr;
  return std::unique_ptr<PluginHost>(new PluginHost(std::move(library), object));
}

// Reads the method names once, up to the null entry that ends the list. Names differing only in
// case share one key, and the later spelling replaces the earlier.
PluginHost::PluginHost(std::unique_ptr<PluginLibrary> library, void* object)
    : library_(std::move(library)), object_(object) {
  const char* const* names = library_->methods(object_);
  for (int k = 0; names && names[k] && k < kMaxMethods; ++k) {
    const QByteArray spelling(names[k]);
    methods_.insert(QString::fromLatin1(spelling).toLower(), spelling);
  }
}

// The body runs before library_ is destroyed, so release is called while the handle is still open.
PluginHost::~PluginHost() {
  if (object_) library_->release(object_);
}

// Entries in vars match args by index. A failed call leaves args as they were, because values are
// copied back only on status 0.
std::optional<PluginValue> PluginHost::Invoke(const QString& method, std::vector<PluginValue>& args) {
  const auto found = methods_.constFind(method.toLower());
  if (found == methods_.constEnd()) return std::nullopt;
  std::vector<mj_var> vars;
  vars.reserve(args.size());
  for (const PluginValue& a : args) vars.push_back(ToVar(a));
  mj_var result{};
  const int32_t status = library_->invoke(object_, found->constData(), vars.data(),
                                          static_cast<int32_t>(vars.size()), &result);
  std::optional<PluginValue> out;
  if (status == 0) {
    for (size_t k = 0; k < args.size(); ++k)
      if (args[k].byref) args[k] = FromVar(vars[k]), args[k].byref = true;
    out = FromVar(result);
  }
  // Runs after a failed call too, since ToVar allocated the buffers before the status was known.
  for (mj_var& v : vars) FreeVar(v);
  FreeVar(result);
  return out;
}
