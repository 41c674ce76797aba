// bench/offscreen_widgets_main.cpp: the main of the benchmarks that time widgets, whose changes
// and timers run on a QApplication's loop; offscreen unless the caller chose a platform.
#include "bench/run_benchmarks.h"

#include <QApplication>

int main(int argc, char **argv)
{
    return brevadine::bench::runOffscreen<QApplication>(argc, argv);
}
