// brindlewick: the game program.
#include <cstdio>

#include "GameApp.h"
#include "Options.h"
#include "ServeServices.h"

int main(int argc, char** argv) {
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
