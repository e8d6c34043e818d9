// The device service on the desktop: addresses go to xdg-open in a child process (never a shell, never
// waited for inside a frame), the installed apps come from a file, and sharing puts the text on SDL's
// clipboard.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <fstream>

#include "platform/sdl/sdl.h"
#include "services.h"

extern char** environ;

namespace bw {

namespace {

std::string findOnPath(const char* program) {
    const char* path = std::getenv("PATH");
    if (!path) return {};
    std::string_view rest(path);
    while (!rest.empty()) {
        size_t colon = rest.find(':');
        std::string dir(rest.substr(0, colon));
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        if (dir.empty()) continue;
        std::string full = dir + "/" + program;
        if (access(full.c_str(), X_OK) == 0) return full;
    }
    return {};
}

}  // namespace

DeviceService::DeviceService(Engine& engine, DeviceOptions options)
    : engine_(engine), options_(std::move(options)) {
    if (options_.launchOpener) opener_ = findOnPath("xdg-open");
    if (!options_.installedAppsFile.empty()) {
        std::ifstream in(options_.installedAppsFile);
        std::string line;
        while (std::getline(in, line)) {
            while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
            size_t start = 0;
            while (start < line.size() && std::isspace(static_cast<unsigned char>(line[start]))) ++start;
            if (start < line.size() && line[start] != '#') installed_.push_back(line.substr(start));
        }
    }
    opened.reserve(16);
    shared.reserve(16);
}

DeviceService::~DeviceService() {
    // Openers still running are left to finish on their own; reap what has ended.
    for (int pid : children_) waitpid(pid, nullptr, WNOHANG);
}

DeviceService& DeviceService::install(Engine& engine, DeviceOptions options) {
    if (auto* d = of(engine)) return *d;
    auto* d = engine.addSystem(std::make_unique<DeviceService>(engine, std::move(options)));
    engine.application().openUrlHandler = [d](std::string_view url) { d->openUrl(url); };
    return *d;
}

bool DeviceService::acceptableUrl(std::string_view url) {
    // scheme ":" rest, the scheme a letter followed by letters, digits, "+", "-" or "."
    size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    if (!std::isalpha(static_cast<unsigned char>(url[0]))) return false;
    for (size_t i = 1; i < colon; ++i) {
        char c = url[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
    }
    for (char c : url)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return colon + 1 < url.size();
}

void DeviceService::openUrl(std::string_view url) {
    if (!acceptableUrl(url)) {
        engine_.log().warning("Open address refused (not an address): " + std::string(url.substr(0, 80)));
        return;
    }
    opened.emplace_back(url);
    if (opener_.empty()) {
        engine_.log().info("Open address: " + std::string(url));
        return;
    }
    // The address is one argument of the opener: no shell sees it.
    std::string arg(url);
    char* argv[] = {const_cast<char*>(opener_.c_str()), arg.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, opener_.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        engine_.log().warning("Open address: the opener did not start; address " + arg);
        return;
    }
    children_.push_back(pid);
}

bool DeviceService::isInstalled(std::string_view packageId) const {
    for (const auto& p : installed_)
        if (p == packageId) return true;
    return false;
}

bool DeviceService::shareText(std::string_view text) {
    shared.emplace_back(text);
    // No window without SDL: the library is not opened for the clipboard alone.
    const sdl::Api* lib = sdl::loaded();
    if (!lib || !lib->SDL_WasInit(SDL_INIT_VIDEO)) return false;
    std::string copy(text);
    return lib->SDL_SetClipboardText(copy.c_str()) == 0;
}

void DeviceService::frameStart(Engine&) {
    for (size_t i = 0; i < children_.size();) {
        if (waitpid(children_[i], nullptr, WNOHANG) != 0) {
            children_[i] = children_.back();
            children_.pop_back();
        } else {
            ++i;
        }
    }
}

}  // namespace bw
