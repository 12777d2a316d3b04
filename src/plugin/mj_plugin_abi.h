/* The C interface between the table client and an item plug-in library
   (<program folder>/plugin/tools/<ProgID>.so). A plug-in includes this header alone.

   Every buffer behind a value (strings, pictures, arrays) is allocated with malloc. A callee that
   replaces the value of a by-reference argument frees the old buffer and stores a new one; after the
   call the host takes the values back and frees every buffer of the arguments and the result. */
#ifndef MJ_PLUGIN_ABI_H
#define MJ_PLUGIN_ABI_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
  MJ_MISSING = 0,
  MJ_BOOL = 1,    /* i: 0 or 1 */
  MJ_U8 = 2,      /* i */
  MJ_I16 = 3,     /* i */
  MJ_I32 = 4,     /* i */
  MJ_F64 = 5,     /* f */
  MJ_STRING = 6,  /* p: UTF-8 bytes, n0 of them, followed by a 0 byte */
  MJ_OBJECT = 7,  /* p: the plug-in's object */
  MJ_PICTURE = 8, /* p: an encoded image file, n0 bytes */
  MJ_ARRAY = 16   /* MJ_ARRAY + MJ_U8 .. MJ_STRING: p holds n0 (n1 0) or n0 x n1 elements, row-major;
                     uint8_t, int16_t, int32_t, double, or char* for strings */
};

#define MJ_PLUGIN_ABI_VERSION 1

typedef struct mj_var {
  int32_t kind;   /* 0 missing, 1 bool (0/1), 2 u8, 3 i16, 4 i32, 5 f64, 6 UTF-8 string,
                     7 object, 8 picture (an encoded image file); 16 + 2..6: array of it */
  int32_t byref;  /* 1: the callee may replace the value; the host takes it back */
  int32_t n0, n1; /* array: n0 (n1 0) or n0 x n1 row-major; string, picture: bytes */
  int64_t i;      /* bool, u8, i16, i32 */
  double f;       /* f64 */
  void* p;        /* object, string, picture, array elements (char** for strings) */
} mj_var;

/* The entry points a plug-in library exports. */
int32_t mj_plugin_abi(void);                      /* MJ_PLUGIN_ABI_VERSION */
void* mj_plugin_create(const char* progid);       /* NULL: none */
const char* const* mj_plugin_methods(void* obj);  /* NULL-terminated */
int32_t mj_plugin_invoke(void* obj, const char* method, mj_var* args,
                         int32_t argc, mj_var* result); /* 0: done */
void mj_plugin_release(void* obj);

#ifdef __cplusplus
}
#endif

#endif
