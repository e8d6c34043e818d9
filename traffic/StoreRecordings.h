// AI-car recordings from the file store of the online services (the embedded backend, or a hosted
// bucket named in services.json): the recordings' base address becomes the store's object address
// and every recording is an HTTP GET, answered at the start of a later frame.
#pragma once

#include "platform/engine/engine.h"

namespace bw {
class ServicesSystem;
}

namespace StoreRecordings {

// Points AiCars_Manager_bs::xmlServerLink at the store ("<base>/v0/b/<bucket>/o/") and installs the
// fetcher. The services system must outlive the fetcher (uninstall by clearing RecordingDownload::fetcher).
void install(bw::ServicesSystem& services);

}  // namespace StoreRecordings
