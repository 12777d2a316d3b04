/* A stand-in item plug-in library for the host's tests, in plain C so that it shows the interface
   header standing alone. It makes one object for the ProgID "Tolvane.Mervask" and hands every
   call to the handler the test installs through fake_plugin_install, with the method list the
   test gives. Built in three forms: the right one, one of another interface version (FAKE_ABI)
   and one without its invoke entry (FAKE_NO_INVOKE). */

#include <string.h>

#include "plugin/mj_plugin_abi.h"

#ifndef FAKE_ABI
#define FAKE_ABI MJ_PLUGIN_ABI_VERSION
#endif

#define EXPORT __attribute__((visibility("default")))

typedef int32_t (*fake_plugin_handler)(void* ctx, const char* method, mj_var* args, int32_t argc, mj_var* result);

static struct {
  fake_plugin_handler handler;
  void* context;
  const char* const* methods;
  int objects_made;
  int objects_released;
  int object;
} fake;

EXPORT void fake_plugin_install(fake_plugin_handler handler, void* context, const char* const* methods) {
  fake.handler = handler;
  fake.context = context;
  fake.methods = methods;
}

EXPORT int fake_plugin_objects_made(void) { return fake.objects_made; }
EXPORT int fake_plugin_objects_released(void) { return fake.objects_released; }

EXPORT int32_t mj_plugin_abi(void) { return FAKE_ABI; }

EXPORT void* mj_plugin_create(const char* progid) {
  if (strcmp(progid, "Tolvane.Mervask") != 0) return NULL;
  ++fake.objects_made;
  return &fake.object;
}

EXPORT const char* const* mj_plugin_methods(void* obj) { return obj == &fake.object ? fake.methods : NULL; }

#ifndef FAKE_NO_INVOKE
EXPORT int32_t mj_plugin_invoke(void* obj, const char* method, mj_var* args, int32_t argc, mj_var* result) {
  if (obj != &fake.object || !fake.handler) return 1;
  return fake.handler(fake.context, method, args, argc, result);
}
#endif

EXPORT void mj_plugin_release(void* obj) {
  if (obj == &fake.object) ++fake.objects_released;
}
