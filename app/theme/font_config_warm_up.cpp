// app/theme/font_config_warm_up.cpp
#include "app/theme/font_config_warm_up.h"

#include <fontconfig/fontconfig.h>

namespace brevadine::app {

// Runs FcInit on a thread started at construction and joined by wait() or, at the latest, by the
// destructor.
FontConfigWarmUp::FontConfigWarmUp() : m_reading([] { FcInit(); })
{
}

FontConfigWarmUp::~FontConfigWarmUp()
{
    wait();
}

void FontConfigWarmUp::wait()
{
    // False after the first join, so the destructor may call wait() again.
    if (m_reading.joinable())
        m_reading.join();
}

} // namespace brevadine::app
