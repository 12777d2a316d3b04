#pragma once
// SDL's audio functions, looked up in the SDL library the first time the table opens its audio
// device. The program is not linked with SDL: the library and the thirty-odd libraries it brings
// (sound servers, codecs, window systems) are loaded only when the sound starts, not before the
// program's first steps.

#include <SDL.h>

#include <QString>

struct SdlAudio {
  decltype(&SDL_SetHint) SetHint;
  decltype(&SDL_GetError) GetError;
  decltype(&SDL_InitSubSystem) InitSubSystem;
  decltype(&SDL_QuitSubSystem) QuitSubSystem;
  decltype(&SDL_WasInit) WasInit;
  decltype(&SDL_OpenAudioDevice) OpenAudioDevice;
  decltype(&SDL_CloseAudioDevice) CloseAudioDevice;
  decltype(&SDL_PauseAudioDevice) PauseAudioDevice;
  decltype(&SDL_GetAudioDeviceStatus) GetAudioDeviceStatus;
  decltype(&SDL_LockAudioDevice) LockAudioDevice;
  decltype(&SDL_UnlockAudioDevice) UnlockAudioDevice;
  decltype(&SDL_RWFromFile) RWFromFile;
  decltype(&SDL_LoadWAV_RW) LoadWAV_RW;
  decltype(&SDL_FreeWAV) FreeWAV;
  decltype(&SDL_BuildAudioCVT) BuildAudioCVT;
  decltype(&SDL_ConvertAudio) ConvertAudio;
};

// The functions, the library loaded on the first call and kept for the process; null (with the
// reason in *error) when the library or one of its functions cannot be found.
const SdlAudio* LoadSdlAudio(QString* error = nullptr);

