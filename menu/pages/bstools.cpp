/*
 * Asks the device service about installed apps and shares text through it, coping with a missing
 * engine or service: the check then answers false and the share is only traced.
 */
#include "bstools.h"

#include "core/level/EngineSlot.h"
#include "monetisation/ads/AdManager.h"
#include "platform/services/services.h"

bool bstools::isInstalled(const std::string& bundleId) {
    bw::DeviceService* device = EngineSlot::current ? bw::DeviceService::of(*EngineSlot::current) : nullptr;
    return device && device->isInstalled(bundleId);
}

void bstools::Share2020(const std::string& urlll, const std::string& sometext) {
    bw::DeviceService* device = EngineSlot::current ? bw::DeviceService::of(*EngineSlot::current) : nullptr;
    std::string text = sometext;
    // The link goes on its own line, unless the text already contains it, so it is not shared
    // twice.
    if (!urlll.empty() && text.find(urlll) == std::string::npos) text += "\n" + urlll;
    if (!device) {
        EngineSlot::trace("Share: " + text);
        return;
    }
    // The desktop's share sheet is the clipboard.
    if (device->shareText(text))
        AdManager::ShowToast("Copied to the clipboard: paste it to share with your friends!");
    else
        AdManager::ShowToast("Share: " + text);
}
