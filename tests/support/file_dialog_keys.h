// tests/support/file_dialog_keys.h: Enter in the file-name field of Qt's own file dialog, as an
// author presses it. The dialog lists its folder in the background; on a loaded machine that
// listing can arrive after the name was typed and bring the completer's list back up, and Enter
// then only closes the list. The author presses it again, and so does this.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace brevadine::test_support {

// Posts the key, as the window system delivers it: handled inside the running event loop.
inline void postEnter(QWidget *target)
{
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier));
}

// Presses Enter in `name` until its dialog is hidden or gone, at most three times, and not again
// once Enter brought up a question of its own (a file to replace); true when it closed. The
// dialog may delete itself on the way, so it is only watched through guards.
inline bool enterUntilTheFileDialogCloses(QLineEdit *name)
{
    QPointer<QLineEdit> field = name;
    QPointer<QWidget> dialog = name ? name->window() : nullptr;
    const auto closed = [&] { return !dialog || !dialog->isVisible(); };
    const auto asking = [&] { return QApplication::activeModalWidget() && QApplication::activeModalWidget() != dialog; };
    for (int press = 0; press < 3 && field && !closed() && !asking(); ++press) {
        postEnter(field);
        if (QTest::qWaitFor([&] { return closed() || asking(); }, 3000))
            break;
    }
    return closed();
}

} // namespace brevadine::test_support
