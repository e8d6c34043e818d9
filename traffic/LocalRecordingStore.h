// The AI-car recordings from a folder instead of the online file store: the last part of a recording's
// address names a file in the folder ("…/o/aicardata3c1.xml?alt=media" reads aicardata3c1.xml). Only
// plain names are read (letters, digits, "_", "-" and one ".xml" ending), so an address cannot reach
// outside the folder. Answers come in the frame they are asked.
#pragma once

#include <string>

namespace LocalRecordingStore {

// Installs the folder as the recordings' fetcher (RecordingDownload::fetcher).
void install(std::string folder);

// The file name an address asks for, or "" when it is not a plain recording name.
std::string fileNameOf(const std::string& url);

}  // namespace LocalRecordingStore
