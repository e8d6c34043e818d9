// brindlewick: the game program.
#include <cstdio>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "GameApp.h"
#include "Options.h"
#include "ServeServices.h"

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // One malloc arena for every thread. glibc gives each new thread that allocates an arena of its
    // own (up to eight per core): with the rasteriser's, the decoders' and the network's threads that
    // is a megabyte or two of memory held in half-empty arenas, and nothing here allocates from many
    // threads at once (no allocation per frame in steady play). Before any thread starts.
    mallopt(M_ARENA_MAX, 1);
#endif
    Options opts = parseOptions(argc, argv);
    if (opts.help) {
        std::fputs(usageText(), stdout);
        return 0;
    }
    if (!opts.errors.empty()) {
        for (auto& e : opts.errors) std::fprintf(stderr, "brindlewick: %s\n", e.c_str());
        return 2;
    }
    if (opts.serveServices) return serveServices(opts, argc > 0 ? argv[0] : nullptr);
    GameApp app(std::move(opts));
    return app.run(argc > 0 ? argv[0] : nullptr);
}
