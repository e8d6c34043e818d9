#include "test_display.h"

#include <dlfcn.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

// Mesa, LLVM, X11 and SDL keep caches for the life of the process; the leak checker of the
// sanitizer build is told not to report those.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libGLX\nleak:libGL.so\nleak:libEGL\nleak:libLLVM\nleak:swrast_dri\nleak:libgallium\n"
           "leak:libX11\nleak:libxcb\nleak:libSDL2\nleak:libdbus\nleak:libglapi\nleak:libdrm\n";
}

namespace bw::test {

namespace {

struct Xvfb {
    pid_t pid = -1;
    ~Xvfb() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};

Xvfb& server() {
    static Xvfb x;
    return x;
}

bool onPath(const char* program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string p = path;
    size_t start = 0;
    while (start <= p.size()) {
        size_t end = p.find(':', start);
        std::string dir = p.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

// Starts Xvfb on a display it picks itself (-displayfd), so parallel test processes never collide.
std::string startXvfb() {
    int fds[2];
    if (pipe(fds) != 0) return "";
    pid_t pid = fork();
    if (pid < 0) return "";
    if (pid == 0) {
        // The server goes with the test process, even when that is killed without a chance to stop it.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(fds[0]);
        std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    server().pid = pid;
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    for (int waited = 0; waited < 10000;) {
        if (poll(&p, 1, 100) > 0) {
            char buf[16];
            ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0) break;
            number.append(buf, static_cast<size_t>(n));
            if (number.find('\n') != std::string::npos) break;
        } else {
            waited += 100;
        }
    }
    close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
    if (number.empty()) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        server().pid = -1;
    }
    return number;
}

}  // namespace

const std::string& ensureTestDisplay() {
    static const std::string how = [] {
        // Mesa unloads its driver when the last context goes; kept loaded, the driver's frames in a
        // leak report still name it, and the suppressions above match them.
        for (const char* dri : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "swrast_dri.so"})
            if (dlopen(dri, RTLD_LAZY | RTLD_NODELETE)) break;
        const char* d = std::getenv("DISPLAY");
        if (d && *d) return std::string("DISPLAY=") + d;
        if (onPath("Xvfb")) {
            std::string n = startXvfb();
            if (!n.empty()) {
                setenv("DISPLAY", (":" + n).c_str(), 1);
                return "Xvfb :" + n;
            }
        }
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        return std::string("offscreen");
    }();
    return how;
}

}  // namespace bw::test
