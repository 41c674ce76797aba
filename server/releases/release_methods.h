// server/releases/release_methods.h: the newest release of the application and the installer
// addresses, as an operator (or a test) publishes them, for the clients' update check.
#pragma once

#include "protocol/records.h"

namespace brevadine::server {

class Dispatcher;
class RecordStore;

void addReleaseMethods(Dispatcher &dispatcher, RecordStore &records);
// Replaces the release that the check offers and the download links beside it.
void storeRelease(RecordStore &records, const protocol::LatestReleaseInfo &release, const protocol::DownloadLinks &links);

} // namespace brevadine::server
