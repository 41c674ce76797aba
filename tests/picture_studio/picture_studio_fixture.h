// tests/picture_studio/picture_studio_fixture.h: a picture book made on the local server by the
// signed-in author, its studio opened over a window as its tab would be, and helpers to drive
// the canvas, the rail and the menus with the mouse and the keyboard and to read back what the
// server holds.
#pragma once

#include "app/picture_studio/loaded_picture_book_studio.h"
#include "app/picture_studio/picture_book_canvas.h"
#include "app/picture_studio/picture_book_studio.h"
#include "app/picture_studio/selection_inspector.h"
#include "app/picture_studio/spread_thumbnail_rail.h"
#include "app/state/visual_books.h"
#include "tests/dialogs/dialog_fixture.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

namespace brevadine::app::testing {

class PictureStudio : public DialogFixture
{
protected:
    PictureStudio() { projectId = serverTree()->id; }
    ~PictureStudio() override { delete studio; }

    PictureBookDocument makeBook(const QString &title, RecordList<PictureBookSpread> spreads = {}, double safeMargin = 18)
    {
        PictureBookDocument made = finish(PictureBookActions::createDocument(
            *container, PictureBookDocument{.projectId = projectId, .title = title, .trimWidthPt = 576, .trimHeightPt = 720,
                                            .safeMarginPt = safeMargin, .defaultBackground = QStringLiteral("#FFF8EC")}));
        for (PictureBookSpread &spread : spreads)
            spread.documentId = made.id;
        if (!spreads.empty())
            made = finish(PictureBookActions::saveLayout(*container, made, spreads));
        return made;
    }
    static PictureBookSpread spreadOf(qint64 order, int pages, RecordList<PictureBookPageElement> firstPage = {})
    {
        PictureBookSpread spread{.sortOrder = order, .layout = pages == 2 ? QStringLiteral("facing") : QStringLiteral("single")};
        spread.pages.emplace();
        for (int n = 0; n < pages; ++n) {
            PictureBookPage page{.spreadId = spread.id, .sortOrder = n, .backgroundColor = QStringLiteral("#FFF8EC")};
            if (n == 0) {
                for (PictureBookPageElement &element : firstPage)
                    element.pageId = page.id;
                page.elements = firstPage;
            }
            spread.pages->push_back(page);
        }
        return spread;
    }
    static PictureBookPageElement stored(const char *type, qint64 order, const QString &geometry, const QString &payload)
    {
        return PictureBookPageElement{.type = QString::fromLatin1(type), .sortOrder = order, .geometryJson = geometry, .payloadJson = payload};
    }
    IllustrationAsset uploadPicture(const QString &name, QColor colour)
    {
        QImage image(120, 90, QImage::Format_RGB32);
        image.fill(colour);
        for (int x = 0; x < 60; ++x)
            for (int y = 0; y < 45; ++y)
                image.setPixelColor(x, y, colour.darker(160));   // a darker quarter shows where the crop is
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return finish(PictureBookActions::uploadIllustration(*container, bytes, name, projectId));
    }

    LoadedPictureBookStudio &openStudio(const Uuid &bookId)
    {
        studio = new PictureBookStudio(*container, nullptr, nullptr, QStringLiteral("pictureBook:") + bookId.toString(), bookId, &window);
        studio->resize(window.size());
        studio->show();
        EXPECT_TRUE(spinUntil([&] { return studio->loaded() != nullptr; }));
        return *studio->loaded();
    }
    // The studio the helpers drive: the one set by a test, else the one opened here.
    LoadedPictureBookStudio &loaded() { return driven ? *driven : *studio->loaded(); }

    RecordList<PictureBookSpread> serverSpreads(const Uuid &bookId)
    {
        RecordList<PictureBookSpread> spreads = finish(author->client->pictureBook.getSpreads(bookId));
        std::sort(spreads.begin(), spreads.end(), [](const auto &a, const auto &b) { return a.sortOrder < b.sortOrder; });
        return spreads;
    }
    // Waits for the autosave to have landed and the reload after it to be taken in.
    bool settled() { return spinUntil([&] { return !loaded().isDirty() && !loaded().isSaving(); }); }

    QToolButton *tool(const char *name) { return loaded().toolButton(QString::fromLatin1(name)); }
    void press(const char *name)
    {
        QToolButton *button = tool(name);
        ASSERT_NE(button, nullptr) << name;
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);   // as the keyboard presses it
    }
    // Opens the "Add spread" menu and picks its row-th entry with the keyboard.
    void addSpreadFromMenu(int row)
    {
        QTimer::singleShot(0, [row] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (int i = 0; i <= row; ++i)
                QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        QTest::mouseClick(tool("addSpreadButton"), Qt::LeftButton);
    }

    // A drag on the canvas in small steps, as a pointer moves.
    void drag(QPointF from, QPointF by, int steps = 8)
    {
        PictureBookCanvas *canvas = loaded().canvas();
        QTest::mousePress(canvas, Qt::LeftButton, {}, from.toPoint());
        for (int i = 1; i <= steps; ++i) {
            const QPointF at = from + by * (double(i) / steps);
            QMouseEvent move(QEvent::MouseMove, at, canvas->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
            QApplication::sendEvent(canvas, &move);
        }
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, (from + by).toPoint());
    }

    void shot(const QString &name)
    {
        QApplication::processEvents();
        const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        folder.mkpath(QStringLiteral("."));
        EXPECT_TRUE(window.grab().save(folder.filePath(name + QStringLiteral(".png"))));
    }

    static picture_books::PictureBookElementData data(const PictureBookPageElement &element)
    {
        return picture_books::PictureBookElementData::fromRecord(element);
    }

    Uuid projectId;
    PictureBookStudio *studio = nullptr;
    LoadedPictureBookStudio *driven = nullptr;
};

} // namespace brevadine::app::testing
