/*
 * Builds plug-in values of each kind and reads them back without failing on a bad index or kind.
 * The factories set kind along with the field that kind uses, and the readers go through Index or
 * the kind to find it.
 */
#include "plugin/plugin_value.h"

PluginValue PluginValue::String(const QString& v, bool ref) {
  PluginValue out;
  out.kind = MJ_STRING;
  out.text = v;
  out.byref = ref;
  return out;
}

PluginValue PluginValue::Picture(const QByteArray& v, bool ref) {
  PluginValue out;
  out.kind = MJ_PICTURE;
  out.bytes = v;
  out.byref = ref;
  return out;
}

PluginValue PluginValue::Object(void* obj, bool ref) {
  PluginValue out;
  out.kind = MJ_OBJECT;
  out.object = obj;
  out.byref = ref;
  return out;
}

// Fills the storage to the full shape with empty strings or zeros, so a 2 x 3 array starts with 6
// elements.
PluginValue PluginValue::Array(int32_t elementKind, int32_t n0, int32_t n1, bool ref) {
  PluginValue out;
  out.kind = MJ_ARRAY + elementKind;
  out.n0 = n0;
  out.n1 = n1;
  out.byref = ref;
  if (elementKind == MJ_STRING)
    for (int32_t k = 0; k < out.Count(); ++k) out.strings.append(QString());
  else
    out.numbers.assign(static_cast<size_t>(out.Count()), 0.0);
  return out;
}

// Gives the row-major position or -1 outside the shape: with n1 = 4, element (2, 1) is at 9. A
// one-dimensional array accepts only column 0.
int32_t PluginValue::Index(int32_t r, int32_t c) const {
  if (r < 0 || r >= n0) return -1;
  if (n1 == 0) return c == 0 ? r : -1;
  return c >= 0 && c < n1 ? r * n1 + c : -1;
}

double PluginValue::Number(int32_t r, int32_t c) const {
  const int32_t k = Index(r, c);
  return k >= 0 && static_cast<size_t>(k) < numbers.size() ? numbers[static_cast<size_t>(k)] : 0.0;
}

QString PluginValue::StringAt(int32_t r, int32_t c) const {
  const int32_t k = Index(r, c);
  return k >= 0 && k < strings.size() ? strings[k] : QString();
}

double PluginValue::AsNumber() const {
  switch (kind) {
    case MJ_BOOL:
    case MJ_U8:
    case MJ_I16:
    case MJ_I32: return static_cast<double>(i);
    case MJ_F64: return f;
    default: return 0;
  }
}
