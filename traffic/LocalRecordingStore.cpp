/*
 * Serves recording requests from disk: the installed fetcher turns the address into a checked file
 * name, reads that file whole and fills in the request before it returns.
 */
#include "traffic/LocalRecordingStore.h"

#include <fstream>
#include <sstream>

#include "traffic/RecordingDownload.h"

namespace LocalRecordingStore {

std::string fileNameOf(const std::string& url) {
    std::string name = url.substr(0, url.find('?'));
    size_t slash = name.rfind('/');
    if (slash != std::string::npos) name = name.substr(slash + 1);
    const std::string ext = ".xml";
    // The name must be longer than the ending, so a bare ".xml" gives the empty name.
    if (name.size() <= ext.size() || name.compare(name.size() - ext.size(), ext.size(), ext) != 0) return {};
    // Checks the part before the ending only; a further dot, as in "a.b.xml", rejects the name.
    for (size_t i = 0; i + ext.size() < name.size(); ++i) {
        char c = name[i];
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                     c == '-';
        if (!plain) return {};
    }
    return name;
}

void install(std::string folder) {
    RecordingDownload::fetcher = [folder](const std::string& url, std::shared_ptr<RecordingDownload> d) {
        // Set before any early return, so a failed request also counts as finished.
        d->done = true;
        std::string name = fileNameOf(url);
        if (name.empty()) {
            d->status = 400;
            d->error = " not a recording name";
            return;
        }
        std::ifstream in(folder + "/" + name, std::ios::binary);
        if (!in) {
            d->status = 404;
            d->error = " no such recording";
            return;
        }
        std::ostringstream text;
        text << in.rdbuf();
        d->body = text.str();
        d->status = 200;
        d->ok = true;
    };
}

}  // namespace LocalRecordingStore
