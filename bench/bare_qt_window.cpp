// bench/bare_qt_window.cpp: the anchor of startup_bench's launches from exec: a bare Qt window,
// which prints "ready" once it has painted its first frame and then quits. Given --text, the
// window shows one line of text in the desktop's font: what drawing any text at all adds to a
// launch (the font configuration read, a face loaded, a line shaped and drawn).
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

class Window : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_painted)
            return;
        m_painted = true;
        std::printf("ready\n");
        std::fflush(stdout);
        QTimer::singleShot(0, qApp, &QApplication::quit);
    }

private:
    bool m_painted = false;
};

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    Window window;
    if (QCoreApplication::arguments().contains(QStringLiteral("--text")))
        (new QVBoxLayout(&window))->addWidget(new QLabel(QStringLiteral("Sign in to Brevadine Studio")));
    window.resize(1280, 800);
    window.show();
    return application.exec();
}
