// app/main_window.cpp
#include "app/main_window.h"

namespace brevadine::app {

// Gives the main window its title and a smallest size of 960 by 600.
MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Brevadine Studio"));
    setMinimumSize(960, 600);
}

} // namespace brevadine::app
