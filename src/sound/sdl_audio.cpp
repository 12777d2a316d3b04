/*
 * Loads SDL at run time and hands out a table of its functions. LoadSdlAudio runs Load once and
 * keeps the outcome, good or bad, in file-level state, so a failure is not retried and later calls
 * report the same reason. The table is returned only when every lookup succeeded, so callers need
 * no null check on single entries.
 */
#include "sound/sdl_audio.h"

#include <dlfcn.h>

namespace {

// SDL 2's stable name; any 2.x release beside the program serves.
constexpr const char* kLibrary = "libSDL2-2.0.so.0";

struct Loaded {
  SdlAudio functions{};
  bool ok = false;
  QString error;
};

// Fills one table entry; F is deduced from the field, which gives the untyped address its
// signature.
template <typename F>
bool Find(void* library, const char* name, F& out, QString& error) {
  out = reinterpret_cast<F>(dlsym(library, name));
  if (!out) error = QStringLiteral("%1 has no %2").arg(QLatin1String(kLibrary), QLatin1String(name));
  return out != nullptr;
}

Loaded Load() {
  Loaded l;
  // RTLD_NOW resolves symbols here, so an unusable library fails at loading and not in the middle
  // of playback.
  void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);  // kept open: the audio thread runs in it
  if (!library) {
    l.error = QString::fromLocal8Bit(dlerror());
    return l;
  }
  SdlAudio& f = l.functions;
  // The chain stops at the first missing function, so the error names that one.
  l.ok = Find(library, "SDL_SetHint", f.SetHint, l.error) && Find(library, "SDL_GetError", f.GetError, l.error) &&
         Find(library, "SDL_InitSubSystem", f.InitSubSystem, l.error) &&
         Find(library, "SDL_QuitSubSystem", f.QuitSubSystem, l.error) &&
         Find(library, "SDL_WasInit", f.WasInit, l.error) &&
         Find(library, "SDL_OpenAudioDevice", f.OpenAudioDevice, l.error) &&
         Find(library, "SDL_CloseAudioDevice", f.CloseAudioDevice, l.error) &&
         Find(library, "SDL_PauseAudioDevice", f.PauseAudioDevice, l.error) &&
         Find(library, "SDL_GetAudioDeviceStatus", f.GetAudioDeviceStatus, l.error) &&
         Find(library, "SDL_LockAudioDevice", f.LockAudioDevice, l.error) &&
         Find(library, "SDL_UnlockAudioDevice", f.UnlockAudioDevice, l.error) &&
         Find(library, "SDL_RWFromFile", f.RWFromFile, l.error) &&
         Find(library, "SDL_LoadWAV_RW", f.LoadWAV_RW, l.error) && Find(library, "SDL_FreeWAV", f.FreeWAV, l.error) &&
         Find(library, "SDL_BuildAudioCVT", f.BuildAudioCVT, l.error) &&
         Find(library, "SDL_ConvertAudio", f.ConvertAudio, l.error);
  return l;
}

// Only the UI thread opens the device; the first call loads, later ones read.
bool tried = false;
Loaded loaded;

}  // namespace

const SdlAudio* LoadSdlAudio(QString* error) {
  if (!tried) {
    tried = true;
    loaded = Load();
  }
  // The caller's string is written only on failure.
  if (!loaded.ok && error) *error = loaded.error;
  // The pointer refers to static storage, so callers may keep it.
  return loaded.ok ? &loaded.functions : nullptr;
}

