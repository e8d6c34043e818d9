/*
 * Connects recording downloads to the services' HTTP client, whose answers fill the shared record
 * that callers poll.
 */
#include "traffic/StoreRecordings.h"

#include <memory>

#include "platform/net/net.h"
#include "platform/services/services.h"
#include "traffic/AiCars_Manager_bs.h"
#include "traffic/RecordingDownload.h"

namespace StoreRecordings {

void install(bw::ServicesSystem& services) {
    std::string base = services.storageObjectUrl("");
    // Cuts the query off, so "/o/?x=1" becomes "/o/"; without a '?' the whole string stays.
    base = base.substr(0, base.find('?'));  // ends in "/o/"
    AiCars_Manager_bs::xmlServerLink = base;
    bw::HttpClient* http = &services.http();
    RecordingDownload::fetcher = [http](const std::string& url, std::shared_ptr<RecordingDownload> d) {
        http->send(bw::HttpRequest::get(url)).then([d](const bw::HttpResponse& r) {
            d->status = static_cast<int>(r.status);
            d->ok = r.ok() && r.status >= 200 && r.status < 300;
            if (d->ok)
                d->body = r.body;
            else
                d->error = " " + (r.error.empty() ? "HTTP " + std::to_string(r.status) : r.error);
            // Set last, so a poller that sees done also finds the status and the body or error
            // filled in.
            d->done = true;
        });
    };
}

}  // namespace StoreRecordings
