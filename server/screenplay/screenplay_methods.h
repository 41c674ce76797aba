// server/screenplay/screenplay_methods.h: the "screenplay" endpoint: script documents with their
// blocks, the seasons and episodes of a series, and the series bible.
#pragma once

namespace brevadine::server {

class Dispatcher;
class RecordStore;

void addScreenplayMethods(Dispatcher &dispatcher, RecordStore &records);

} // namespace brevadine::server
