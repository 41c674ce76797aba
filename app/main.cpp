// app/main.cpp: the entry point of brevadine-studio.
#include "app/main_window.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brevadine Studio"));
    brevadine::app::MainWindow window;
    window.showMaximized();
    return QApplication::exec();
}
