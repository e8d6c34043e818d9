// A display for the tests that draw: the session's own ($DISPLAY), else a private Xvfb started for
// this process (stopped at exit), else SDL's offscreen driver (EGL, no X server needed).
#pragma once

#include <string>

namespace bw::test {

// Sets up the environment for SDL once per process; returns how ("DISPLAY=:0", "Xvfb :93",
// "offscreen"). Never fails: whether a window can then be opened is up to the caller.
const std::string& ensureTestDisplay();

}  // namespace bw::test
