// app/platform/font_config_warm_up.cpp
#include "app/platform/font_config_warm_up.h"

#ifdef BREVADINE_HAS_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace brevadine::app {

FontConfigWarmUp::FontConfigWarmUp()
{
#ifdef BREVADINE_HAS_FONTCONFIG
    m_thread = std::thread([] { FcInit(); });   // thread-safe; a later call returns what it read
#endif
}

FontConfigWarmUp::~FontConfigWarmUp()
{
    wait();
}

void FontConfigWarmUp::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace brevadine::app
