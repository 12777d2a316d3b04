#pragma once
// One argument or result of a plug-in call, as the host keeps it between calls: the value of
// mj_plugin_abi.h in Qt types, with owned buffers.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "plugin/mj_plugin_abi.h"

struct PluginValue {
  int32_t kind = MJ_MISSING;
  bool byref = false;
  int64_t i = 0;  // bool, u8, i16, i32
  double f = 0;   // f64
  QString text;   // string
  QByteArray bytes;  // picture
  void* object = nullptr;
  // Arrays: n0 (n1 0) or n0 x n1 elements, row-major; numbers in numbers, strings in strings.
  int32_t n0 = 0, n1 = 0;
  std::vector<double> numbers;
  QStringList strings;

  static PluginValue Missing() { return {}; }
  static PluginValue Bool(bool v, bool ref = false) { return Scalar(MJ_BOOL, v ? 1 : 0, ref); }
  static PluginValue U8(uint8_t v, bool ref = false) { return Scalar(MJ_U8, v, ref); }
  static PluginValue I16(int16_t v, bool ref = false) { return Scalar(MJ_I16, v, ref); }
  static PluginValue I32(int32_t v, bool ref = false) { return Scalar(MJ_I32, v, ref); }
  static PluginValue String(const QString& v, bool ref = false);
  static PluginValue Picture(const QByteArray& v, bool ref = false);
  static PluginValue Object(void* obj, bool ref = false);
  // An array of element kind MJ_U8 .. MJ_F64, or MJ_STRING with strings.
  static PluginValue Array(int32_t elementKind, int32_t n0, int32_t n1, bool ref = true);

  bool IsArrayOf(int32_t elementKind) const { return kind == MJ_ARRAY + elementKind; }
  int32_t Count() const { return n1 > 0 ? n0 * n1 : n0; }
  // Element (r, c) of a 2-D array or r of a 1-D one; 0 / "" outside it.
  double Number(int32_t r, int32_t c = 0) const;
  QString StringAt(int32_t r, int32_t c = 0) const;
  // Any integer, bool or f64 result as a number; 0 for the rest.
  double AsNumber() const;

 private:
  static PluginValue Scalar(int32_t kind, int64_t v, bool ref) {
    PluginValue out;
    out.kind = kind;
    out.i = v;
    out.byref = ref;
    return out;
  }
  int32_t Index(int32_t r, int32_t c) const;
};
