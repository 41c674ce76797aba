// tests/dialogs/dialog_fixture.h: a dialog opened over a window on a device signed in against the
// local server (the state layer's device fixture), driven with the keyboard and the mouse; each
// dialog's picture is saved under build/screenshots/ over the window it dims.
#pragma once

#include "app/components/modal_barrier.h"
#include "app/components/snack_bar.h"
#include "app/dialogs/brevadine_dialog.h"
#include "app/dialogs/dialog_fields.h"
#include "app/state/app_context.h"
#include "tests/app/device_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLayout>
#include <QDir>
#include <QPainter>
#include <QTest>
#include <QToolButton>

namespace brevadine::app::testing {

using protocol::testing::Outcome;
using DialogOutcome = std::shared_ptr<Outcome<BrevadineDialog::Result>>;

class DialogFixture : public DeviceFixture
{
protected:
    DialogFixture()
    {
        appContext(*container).authorProfile = author->profile;   // what sign-in puts there
        window.setObjectName(QStringLiteral("window"));
        window.setStyleSheet(QStringLiteral("QWidget#window { background: #EDEEF8; }"));
        window.resize(1200, 780);
        window.show();
    }

    template<typename T>
    std::shared_ptr<Outcome<T>> open(QCoro::Task<T> task)
    {
        auto outcome = protocol::testing::start(std::move(task));
        QApplication::processEvents();
        return outcome;
    }

    // The dialog shown over the window now: of a dialog opened over another, the one on top.
    BrevadineDialog *dialog()
    {
        BrevadineDialog *top = nullptr;
        for (BrevadineDialog *shown : window.findChildren<BrevadineDialog *>())
            if (shown->isVisible() && shown->isShown() && (!top || opensOver(shown, top)))
                top = shown;
        return top;
    }
    // Whether `over` was opened over `under` (each dialog is a window: QWidget::isAncestorOf stops there).
    static bool opensOver(const QWidget *over, const QWidget *under)
    {
        for (const QWidget *each = over->parentWidget(); each; each = each->parentWidget())
            if (each == under)
                return true;
        return false;
    }
    DialogButton *button(const QString &label)
    {
        for (DialogButton *each : dialog()->findChildren<DialogButton *>())
            if (each->text() == label)
                return each;
        ADD_FAILURE() << "no button " << label.toStdString();
        return nullptr;
    }
    template<typename W = QLineEdit>
    W *field(const char *name)
    {
        W *found = dialog()->findChild<W *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // The messages under the fields, in order, only those shown.
    QStringList messages()
    {
        QStringList shown;
        for (DialogTextField *each : dialog()->findChildren<DialogTextField *>())
            if (!each->message().isEmpty())
                shown << each->message();
        return shown;
    }

    static void typeInto(QLineEdit *edit, const QString &text)
    {
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    static void pressEnter(QWidget *widget) { QTest::keyClick(widget, Qt::Key_Return); }
    static void click(QAbstractButton *button) { QTest::mouseClick(button, Qt::LeftButton); }
    void clickBeside() { QTest::mouseClick(window.findChild<ModalBarrier *>(), Qt::LeftButton, {}, QPoint(8, 8)); }
    // How an author who has typed leaves a dialog without Cancel: a click beside it keeps the words.
    void clickCloseButton() { click(dialog()->findChild<QToolButton *>(QStringLiteral("dialogClose"))); }

    // The task's value once it has finished (std::monostate for a task of no value).
    template<typename T>
    static auto resultOf(const std::shared_ptr<Outcome<T>> &outcome)
    {
        EXPECT_TRUE(spinUntil([&] { return outcome->done; }));
        return outcome->get();
    }
    QString notice() { return SnackBar::current(&window) ? SnackBar::current(&window)->text() : QString(); }

    // The window with the dialog drawn where it sits.
    void screenshot(const QString &name)
    {
        QApplication::processEvents();
        QWidget *shown = dialog();
        ASSERT_NE(shown, nullptr);
        // A field that just appeared or took focus may still have a resize of the card pending.
        if (shown->layout())
            shown->layout()->activate();
        QApplication::processEvents();
        screenshotAsItStands(name);
    }
    // The same, letting no event through first: for a window that stands only until the work
    // behind it, whose answer an event brings, is done.
    void screenshotAsItStands(const QString &name)
    {
        QWidget *shown = dialog();
        ASSERT_NE(shown, nullptr);
        if (shown->layout())
            shown->layout()->activate();
        QPixmap picture = window.grab();
        QPainter painter(&picture);
        painter.drawPixmap(window.mapFromGlobal(shown->pos()), shown->grab());
        painter.end();
        const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        folder.mkpath(QStringLiteral("."));
        EXPECT_TRUE(picture.save(folder.filePath(name + QStringLiteral(".png"))));
    }

    // The first draft of the tree as the server has it.
    Draft serverDraft() { return serverTree()->books->front().drafts->front(); }

    QWidget window;
};

} // namespace brevadine::app::testing
