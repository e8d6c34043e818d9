#include "bstools.h"

bool bstools::isInstalled(const std::string& bundleId) {
    (void)bundleId;
    return false;
}

void bstools::Share2020(const std::string& urlll, const std::string& sometext) {
    (void)urlll;
    (void)sometext;
}
