// sfx_synth OUT_DIR [--report]: writes every clip of the game into OUT_DIR as NAME.wav (16-bit mono,
// 22050 Hz) and a list of them, sounds.txt ("name seconds loop" per line). The same build writes the
// same bytes every time: all randomness comes from fixed seeds.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "tools/sfx/catalogue.h"
#include "tools/sfx/report.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: sfx_synth OUT_DIR [--report]\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    const bool report = argc > 2 && std::strcmp(argv[2], "--report") == 0;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "sfx_synth: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    std::string list;
    for (const sfx::Clip& c : sfx::catalogue()) {
        const auto begin = std::chrono::steady_clock::now();
        const sfx::Sound s = c.make();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
        const std::string path = (dir / (std::string(c.name) + ".wav")).string();
        if (!s.writeWav(path)) {
            std::fprintf(stderr, "sfx_synth: cannot write %s\n", path.c_str());
            return 1;
        }
        char line[128];
        std::snprintf(line, sizeof line, "%s %.4f %d\n", c.name, s.seconds(), c.loop ? 1 : 0);
        list += line;
        if (report) std::printf("%s  %.0f ms\n", sfx::describe(c.name, c.loop, sfx::measure(s)).c_str(), ms);
    }
    // Written last: the build treats this file as the sign that every clip is there.
    std::ofstream out(dir / "sounds.txt", std::ios::trunc);
    out << list;
    if (!out) {
        std::fprintf(stderr, "sfx_synth: cannot write %s\n", (dir / "sounds.txt").c_str());
        return 1;
    }
    return 0;
}
