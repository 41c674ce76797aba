// app/main_window.h: the one window of the application.
#pragma once

#include <QMainWindow>

namespace brevadine::app {

class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
};

} // namespace brevadine::app
