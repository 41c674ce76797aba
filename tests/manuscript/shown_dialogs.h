// tests/manuscript/shown_dialogs.h: finding what a flow has put on screen: the shown dialog of a
// title, a button of it by its label, and a picture of a widget under build/screenshots/.
#pragma once

#include "app/dialogs/brevadine_dialog.h"
#include "tests/protocol/client/task_runner.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>

#include <gtest/gtest.h>

namespace brevadine::app::testing {

// The dialog of the title once it is shown; null when none came.
template<typename D = BrevadineDialog>
D *shownDialog(const QString &title)
{
    D *found = nullptr;
    EXPECT_TRUE(protocol::testing::spinUntil([&] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<D *>(top); dialog && dialog->isVisible() && dialog->isShown()
                                                       && dialog->windowTitle() == title)
                found = dialog;
        return found != nullptr;
    })) << "no dialog \"" << title.toStdString() << "\" is shown";
    return found;
}

inline bool noDialogShown()
{
    return protocol::testing::spinUntil([] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<BrevadineDialog *>(top); dialog && dialog->isVisible())
                return false;
        return true;
    });
}

inline QPushButton *buttonLabelled(QWidget *within, const QString &label)
{
    for (QPushButton *button : within->findChildren<QPushButton *>())
        if (button->text() == label)
            return button;
    return nullptr;
}

inline void saveScreenshot(QWidget *widget, const QString &name)
{
    QApplication::processEvents();
    QApplication::processEvents();   // the layouts that the last changes asked for
    const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
    folder.mkpath(QStringLiteral("."));
    EXPECT_TRUE(widget->grab().save(folder.filePath(name + QStringLiteral(".png"))));
}

} // namespace brevadine::app::testing
