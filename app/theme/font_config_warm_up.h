// app/theme/font_config_warm_up.h: fontconfig reads its configuration and its font caches on a
// thread of its own while the application connects to the display. On X11 that connection is
// mostly a wait for the server, and the configuration's few dozen files were read after it, before
// the first text of the first screen could be laid out.
#pragma once

#include <thread>

namespace brevadine::app {

class FontConfigWarmUp
{
public:
    FontConfigWarmUp();
    ~FontConfigWarmUp();
    FontConfigWarmUp(const FontConfigWarmUp &) = delete;
    FontConfigWarmUp &operator=(const FontConfigWarmUp &) = delete;

    // Returns once the configuration is read. Called before the first font is looked up: a lookup
    // beside the thread would read it a second time.
    void wait();

private:
    std::thread m_reading;
};

} // namespace brevadine::app
