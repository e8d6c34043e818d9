// The GL entry points (libepoxy: no init call, works with GLX and EGL, desktop GL and GLES).
#pragma once

#include <epoxy/gl.h>
