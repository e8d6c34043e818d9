// SDL's functions as the platform calls them, reached through pointers into the library, which is
// opened the first time a window, a sound card, the input events or the clipboard are wanted.
// Linked directly, SDL would map its sound, X11 and Wayland libraries into every start of the
// program, a headless one included, which uses none of them.
#pragma once

#include <SDL.h>

#include <memory>
#include <mutex>
#include <string>

namespace bw::sdl {

// X(function) for every SDL function the platform calls.
#define BW_SDL_FUNCTIONS(X)            \
    X(SDL_GetError)                    \
    X(SDL_WasInit)                     \
    X(SDL_InitSubSystem)               \
    X(SDL_QuitSubSystem)               \
    X(SDL_PollEvent)                   \
    X(SDL_StartTextInput)              \
    X(SDL_StopTextInput)               \
    X(SDL_SetClipboardText)            \
    X(SDL_CreateWindow)                \
    X(SDL_DestroyWindow)               \
    X(SDL_GetWindowFromID)             \
    X(SDL_GetWindowID)                 \
    X(SDL_GetWindowSize)               \
    X(SDL_SetWindowFullscreen)         \
    X(SDL_GL_ResetAttributes)          \
    X(SDL_GL_SetAttribute)             \
    X(SDL_GL_CreateContext)            \
    X(SDL_GL_DeleteContext)            \
    X(SDL_GL_MakeCurrent)              \
    X(SDL_GL_SwapWindow)               \
    X(SDL_GL_SetSwapInterval)          \
    X(SDL_GL_GetDrawableSize)          \
    X(SDL_OpenAudioDevice)             \
    X(SDL_PauseAudioDevice)            \
    X(SDL_CloseAudioDevice)            \
    X(SDL_GetCurrentAudioDriver)       \
    X(SDL_TLSCleanup)                  \
    X(SDL_IsGameController)            \
    X(SDL_JoystickGetDeviceInstanceID) \
    X(SDL_GameControllerOpen)          \
    X(SDL_GameControllerClose)         \
    X(SDL_GameControllerName)          \
    X(SDL_GameControllerGetAxis)       \
    X(SDL_GameControllerGetButton)

struct Api {
#define BW_SDL_POINTER(name) decltype(&::name) name = nullptr;
    BW_SDL_FUNCTIONS(BW_SDL_POINTER)
#undef BW_SDL_POINTER
};

// Opens the library once (any thread): nullptr when it cannot be opened or lacks a function, with
// the reason in `why`. The library stays loaded until the program exits.
const Api* load(std::string* why = nullptr);

// The functions once load() has succeeded, or nullptr when nothing has opened the library yet
// (nothing of SDL can have been started then): never opens it.
const Api* loaded();

// The functions where an earlier load() succeeded (a window, device or event loop of SDL exists).
inline const Api& api() { return *loaded(); }

// SDL counts the users of each of its parts (video, audio, events) without a lock of its own, so
// two threads starting or stopping parts at once can lose a count. Every SDL_InitSubSystem and
// SDL_QuitSubSystem of ours holds this lock: the sound device opens on a thread of its own while
// the window opens on the main thread.
std::mutex& subsystemLock();

// Opens the library `file` and finds every function in it (what load() does once): nullptr with
// the reason in `why` when it cannot. A table returned keeps the library open.
std::unique_ptr<Api> open(const char* file, std::string& why);

}  // namespace bw::sdl
