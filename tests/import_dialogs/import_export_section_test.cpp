// tests/import_dialogs/import_export_section_test.cpp: the Import / Export section: its cards in
// their groups, each opening its dialog by mouse or keyboard, and its margins on a narrow window.
#include "app/export/import_export_section.h"
#include "app/export/project_export_dialog.h"
#include "app/import/docx_import_dialog.h"
#include "app/import/markdown_import_dialog.h"
#include "app/import/scrivener_import_dialog.h"
#include "app/components/help_icon_button.h"
#include "tests/import_dialogs/import_fixture.h"

#include <QVBoxLayout>

namespace brevadine::app::testing {
namespace {

// Drives the section of import and export cards through mouse, keyboard and hover events, then
// checks which dialog each card opens and how the layout answers to width. Each test first puts a
// section into the fixture's window with showSection, then finds cards by title and looks up the
// opened dialog through the base fixture's dialog(). A dialog is closed before the next card is
// tried, so that the next lookup cannot find the old one.
class ImportExportHub : public ImportFixture
{
protected:
    // The window owns the layout and, through it, the section. Call this once per test, because a
    // widget takes only one layout. Processing events lets the layout settle before sizes are read
    // or cards clicked.
    ImportExportSection *showSection(ProviderContainer &state)
    {
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *section = new ImportExportSection(state, &window);
        layout->addWidget(section);
        QApplication::processEvents();
        return section;
    }
    // The match is exact, so "DOCX" does not find "Word (DOCX)". The first match wins, so titles
    // must differ across both groups. A missing title records a failure without ending the test
    // and gives null.
    ImportExportCard *card(ImportExportSection *section, const QString &title)
    {
        for (ImportExportCard *each : section->cards())
            if (each->title() == title)
                return each;
        ADD_FAILURE() << "no card " << title.toStdString();
        return nullptr;
    }
    void savePicture(const QString &name)
    {
        QApplication::processEvents();
        const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        // mkpath(".") creates the screenshot folder itself, since saving does not create missing
        // folders.
        folder.mkpath(QStringLiteral("."));
        EXPECT_TRUE(window.grab().save(folder.filePath(name + QStringLiteral(".png"))));
    }
};

TEST_F(ImportExportHub, EachCardOpensItsDialog)
{
    ImportExportSection *section = showSection(*container);
    QStringList titles;
    // Searching below the group's own widget also proves that a card sits in the right group.
    for (ImportExportCard *each : section->findChild<QWidget *>(QStringLiteral("importCards"))->findChildren<ImportExportCard *>())
        titles << each->title();
    EXPECT_EQ(titles, (QStringList{"Scrivener", "Markdown", "Word (DOCX)"}));
    EXPECT_EQ(section->findChild<HelpIconButton *>()->topicId(), QStringLiteral("import_export"));
    EXPECT_EQ(section->sideMargin(), 48);
    savePicture(QStringLiteral("import_export_hub"));

    const std::vector<std::pair<QString, QString>> opens{{"Scrivener", "Import from Scrivener"},
                                                         {"Markdown", "Import Markdown"},
                                                         {"Word (DOCX)", "Import Word Document"},
                                                         {"Project Folder", "Export Project Folder"}};
    for (const auto &[title, dialogTitle] : opens) {
        QTest::mouseClick(card(section, title), Qt::LeftButton, {}, QPoint(40, 40));
        // These dialogs must be there as soon as the click returns; the export loop below waits
        // instead.
        ASSERT_NE(dialog(), nullptr) << title.toStdString();
        EXPECT_EQ(dialog()->windowTitle(), dialogTitle);
        dialog()->closeWith(std::nullopt);
        QApplication::processEvents();
    }

    const std::vector<std::pair<QString, const char *>> exports{{"EPUB", "brevadine::app::EpubExportDialog"},
                                                               {"PDF", "brevadine::app::PdfExportDialog"},
                                                               {"DOCX", "brevadine::app::DocxExportDialog"}};
    QStringList exportTitles;
    for (ImportExportCard *each : section->findChild<QWidget *>(QStringLiteral("exportCards"))->findChildren<ImportExportCard *>())
        exportTitles << each->title();
    EXPECT_EQ(exportTitles, (QStringList{"EPUB", "PDF", "DOCX", "Project Folder"}));
    for (const auto &[title, dialogClass] : exports) {
        QTest::mouseClick(card(section, title), Qt::LeftButton, {}, QPoint(40, 40));
        ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; })) << title.toStdString();
        // Comparing the meta-object's class name, namespace included, checks the type without
        // needing these dialogs' headers.
        EXPECT_STREQ(dialog()->metaObject()->className(), dialogClass);
        dialog()->closeWith(std::nullopt);
        QApplication::processEvents();
    }

    // The keyboard reaches a card and opens it with Enter.
    ImportExportCard *markdown = card(section, QStringLiteral("Markdown"));
    markdown->setFocus();
    QTest::keyClick(markdown, Qt::Key_Return);
    // The cast gives null both for no dialog and for one of another type, so one check covers
    // both.
    ASSERT_NE(qobject_cast<MarkdownImportDialog *>(dialog()), nullptr);
    dialog()->closeWith(std::nullopt);
}

TEST_F(ImportExportHub, HoverLightsACardAndANarrowWindowKeepsSmallMargins)
{
    ImportExportSection *section = showSection(*container);
    ImportExportCard *scrivener = card(section, QStringLiteral("Scrivener"));
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    // sendEvent delivers at once, so the hover state can be read on the next line; only the
    // picture needs the wait.
    QApplication::sendEvent(scrivener, &enter);
    EXPECT_TRUE(scrivener->isHovered());
    QTest::qWait(220);   // the look animates over 160 ms
    savePicture(QStringLiteral("import_export_hub_hover"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(scrivener, &leave);
    EXPECT_FALSE(scrivener->isHovered());

    window.resize(420, 900);
    QApplication::processEvents();
    EXPECT_EQ(section->sideMargin(), 16);
    // The widths are the window less both side margins: 420 - 2 × 16 = 388 gives one column, 1200
    // - 2 × 48 = 1104 gives three.
    EXPECT_EQ(CardWrap::columnsFor(420 - 32), 1);
    EXPECT_EQ(CardWrap::columnsFor(1200 - 96), 3);
    savePicture(QStringLiteral("import_export_hub_narrow"));
}

TEST_F(ImportExportHub, TheProjectCardOpensEvenWithoutAProject)
{
    ProviderContainer empty;
    // The load has finished and found no project, which differs from still loading or having
    // failed.
    empty.overrideWithValue(initialLoadProvider, AsyncValue<std::optional<Project>>::data(std::nullopt));
    ImportExportSection *section = showSection(empty);
    QTest::mouseClick(card(section, QStringLiteral("Project Folder")), Qt::LeftButton, {}, QPoint(40, 40));
    auto *shown = qobject_cast<ProjectExportDialog *>(dialog());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->introText(), QStringLiteral("No project is currently open."));
    EXPECT_FALSE(shown->exportButton()->isEnabled());
    // The container is local to this test, so the dialog must be destroyed, not merely closed,
    // before the test body ends.
    closeNow(shown);
}

} // namespace
} // namespace brevadine::app::testing
