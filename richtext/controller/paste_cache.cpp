// richtext/controller/paste_cache.cpp
#include "richtext/controller/paste_cache.h"

namespace brevadine::richtext {

// Returns one process-wide cache, built on the first call.
PasteCache &sharedPasteCache()
{
    static PasteCache cache;
    return cache;
}

} // namespace brevadine::richtext
