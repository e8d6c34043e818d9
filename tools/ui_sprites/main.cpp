// ui_sprites FILE: paints every sprite of the user interface into its atlas and writes it to FILE,
// which the game reads at start-up instead of painting (SpriteLibrary). The same build writes the
// same bytes every time.
#include <cstdio>

#include "platform/ui/ui.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ui_sprites FILE\n");
        return 2;
    }
    if (!bw::SpriteLibrary::bake(argv[1])) {
        std::fprintf(stderr, "ui_sprites: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
