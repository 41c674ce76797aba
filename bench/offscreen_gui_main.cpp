// bench/offscreen_gui_main.cpp: the main of the benchmarks whose anchor is a QTextDocument, which
// wants a QGuiApplication (fonts, formats); offscreen unless the caller chose a platform.
#include "bench/run_benchmarks.h"

#include <QGuiApplication>

int main(int argc, char **argv)
{
    return brevadine::bench::runOffscreen<QGuiApplication>(argc, argv);
}
