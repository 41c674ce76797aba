// app/platform/font_config_warm_up.h: reads the system's font configuration on a thread of its
// own while the application object is being made. Reading it (a few milliseconds of parsing its
// files) otherwise waits until the first text of the launch is laid out; the font library keeps
// what was read, and Qt finds it there. Nothing happens where the platform has no fontconfig.
#pragma once

#include <thread>

namespace brevadine::app {

class FontConfigWarmUp
{
public:
    FontConfigWarmUp();
    ~FontConfigWarmUp();   // waits
    FontConfigWarmUp(const FontConfigWarmUp &) = delete;
    FontConfigWarmUp &operator=(const FontConfigWarmUp &) = delete;

    // Once it returns the configuration is read; before the first font is asked for, so that Qt
    // does not read it a second time beside the thread.
    void wait();

private:
    std::thread m_thread;
};

} // namespace brevadine::app
