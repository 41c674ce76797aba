// app/import/fdx_import_dialog.cpp
#include "app/import/fdx_import_dialog.h"

#include "app/dialogs/dialog_style.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <array>

namespace brevadine::app {

using screenplay::ScriptElementType;

namespace {

// Reviews an FDX import before it is carried out. The constructor parses the XML and then builds
// the body: a summary, plus one drop-down for each paragraph whose style is unresolved. Choices
// collect in m_resolutions under the paragraph's id, and canImport opens the Import button once
// there are enough. startImport gives the XML and the choices to the caller's function, and the
// document that it returns becomes the answer of show.
constexpr int kWidth = 560;

// The drop-down's labels, in the order of the element types.
constexpr std::array<const char *, screenplay::kScriptElementTypeCount> kChoiceLabels{
    "Scene Heading", "Action", "Character", "Dialogue", "Parenthetical", "Transition",
    "Shot", "Centered Text", "Act", "Scene", "Stage Direction", "Song / Lyric"};

QLabel *textLine(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setProperty("dialogIntro", true);
    return label;
}

// A paragraph's text in at most two lines at the label's width, the rest cut with an ellipsis;
// laid out again whenever the width changes.
class TwoLineLabel : public QLabel
{
public:
    // simplified turns each run of white space into one space, so resizeEvent can split at single
    // spaces and the text brings no line breaks of its own.
    TwoLineLabel(QString text, QWidget *parent) : QLabel(parent), m_full(std::move(text).simplified())
    {
        setToolTip(m_full);
        // The text's own width is ignored, so a long paragraph cannot widen the row.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        const QFontMetrics metrics(font());
        const int width = std::max(contentsRect().width(), 1);
        qsizetype fits = 0;   // words of the first line
        const QStringList words = m_full.split(u' ');
        QString first;
        // Takes whole words as long as they fit. If INT. OLD fits but INT. OLD HOUSE does not,
        // fits is 2 and the rest starts at HOUSE.
        for (const QString &word : words) {
            const QString longer = first.isEmpty() ? word : first + u' ' + word;
            if (metrics.horizontalAdvance(longer) > width)
                break;
            first = longer;
            ++fits;
        }
        const QString rest = words.mid(fits).join(u' ');
        // Three cases: everything fits on one line; not even the first word fits, so the whole
        // text is elided on one line; otherwise the rest goes elided on the second line.
        const QString shown = rest.isEmpty() ? first
            : first.isEmpty()                 ? metrics.elidedText(m_full, Qt::ElideRight, width)
                                              : first + u'\n' + metrics.elidedText(rest, Qt::ElideRight, width);
        // setText can change the layout and bring another resize; skipping equal text stops that
        // from going round.
        if (text() != shown)
            setText(shown);
    }
    [[nodiscard]] QSize minimumSizeHint() const override { return {40, QLabel::minimumSizeHint().height()}; }

private:
    QString m_full;
};

} // namespace

FdxImportDialog::FdxImportDialog(ProviderContainer &container, ImportFunction import, QString xml, QWidget *parent)
    : BrevadineDialog(container, tr("Import FDX"), kWidth, parent), m_import(std::move(import)), m_xml(std::move(xml))
{
    // A stray click beside the dialog would otherwise throw the choices away.
    setClosesOnOutsideClick(false);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("dialogForm"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // Kept apart from the error label, because buildBody deletes everything inside m_body.
    m_body = new QWidget(content);
    column->addWidget(m_body);
    m_error = new QLabel(content);
    m_error->setObjectName(QStringLiteral("fdxImportError"));
    m_error->setWordWrap(true);
    m_error->setProperty("fieldError", true);
    m_error->hide();
    column->addWidget(m_error);
    setContent(content);

    m_cancel = addAction(tr("Cancel"), false);
    m_confirm = addAction(tr("Import"), true);
    m_confirm->setObjectName(QStringLiteral("fdx-import-confirm"));
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (!isBusy())
            closeWith(std::nullopt);
    });
    connect(m_confirm, &QPushButton::clicked, this, &FdxImportDialog::startImport);
    // parse comes first, as buildBody reads its outcome, and both follow the buttons, which
    // buildBody enables or disables.
    parse();
    buildBody();
}

QCoro::Task<std::optional<protocol::ScreenplayDocument>> FdxImportDialog::show(ProviderContainer &container, QWidget *parent,
                                                                              ImportFunction import, QString xml)
{
    auto *dialog = new FdxImportDialog(container, std::move(import), std::move(xml), parent);
    // Copied before the dialog runs, so the answer can be read afterwards without touching the
    // dialog. startImport writes through its own copy of the same m_answer.
    const DialogAnswer<protocol::ScreenplayDocument> answer = dialog->m_answer;
    const Result result = co_await dialog->run();
    co_return answerOf(result, answer);
}

void FdxImportDialog::parse()
{
    // Afterwards either m_readError or m_document is set, and buildBody relies on that when it
    // dereferences the document.
    try {
        screenplay::FdxImportReview review = screenplay::FdxCodec::decodeWithReview(m_xml.toUtf8());
        m_document = std::move(review.document);
        m_unresolved = std::move(review.unresolved);
    } catch (const std::exception &error) {
        m_readError = tr("Could not read this FDX file: ") + QString::fromUtf8(error.what());
        m_document.reset();
        m_unresolved.clear();
    }
}

bool FdxImportDialog::canImport() const
{
    // Past this test only the number of choices counts. With nothing unresolved, 0 against 0 lets
    // the import start at once. Choosing again for a paragraph replaces its entry, so it still
    // counts as one.
    if (m_readError || isBusy())
        return false;
    // Every unresolved paragraph has its own id, so one choice each is all of them.
    return m_resolutions.size() >= m_unresolved.size();
}

void FdxImportDialog::buildBody()
{
    // A widget takes a new layout only when it has none, and deleting the layout leaves the
    // widgets, which the loop removes. Only direct children are listed, since each takes its own
    // children along and a deeper list would hold dead pointers.
    delete m_body->layout();
    for (QWidget *child : m_body->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        delete child;
    auto *column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    if (m_readError) {
        QLabel *error = textLine(*m_readError, m_body);
        error->setObjectName(QStringLiteral("fdxReadError"));
        error->setProperty("fieldError", true);
        // textLine marked the label as an intro; that is taken back so that only the error mark
        // remains.
        error->setProperty("dialogIntro", false);
        column->addWidget(error);
    } else {
        const qsizetype unresolved = m_unresolved.size();
        QLabel *summary = textLine(tr("%1 script blocks / %2 unresolved import style%3")
                                       .arg(m_document->blocks.size())
                                       .arg(unresolved)
                                       .arg(unresolved == 1 ? QString() : QStringLiteral("s")),
                                   m_body);
        summary->setObjectName(QStringLiteral("fdxSummary"));
        column->addWidget(summary);
        if (unresolved == 0) {
            column->addWidget(textLine(tr("This file maps cleanly to script elements. Review the preview and confirm to import."), m_body));
        } else {
            column->addWidget(textLine(tr("Resolve each unknown Final Draft style before saving:"), m_body));
            for (qsizetype i = 0; i < unresolved; ++i) {
                const screenplay::FdxUnresolvedParagraph &paragraph = m_unresolved[i];
                auto *row = new QWidget(m_body);
                auto *line = new QHBoxLayout(row);
                line->setContentsMargins(0, 0, 0, 0);
                line->setSpacing(10);
                auto *chip = new QLabel(paragraph.style, row);
                chip->setObjectName(QStringLiteral("fdxStyleChip"));
                chip->setStyleSheet(QStringLiteral("QLabel#fdxStyleChip { background: %1; color: %2; border-radius: 10px; "
                                                   "padding: 3px 10px; font-size: 12px; font-weight: 600; }")
                                        .arg(cssColor(withOpacity(theme().primary, 0.10)), cssColor(theme().primary)));
                line->addWidget(chip, 0, Qt::AlignVCenter);
                auto *text = new TwoLineLabel(paragraph.text, row);
                text->setObjectName(QStringLiteral("fdxParagraphText"));
                line->addWidget(text, 1);
                auto *choice = new QComboBox(row);
                choice->setObjectName(QStringLiteral("fdx-resolve-%1").arg(i));
                choice->setAccessibleName(tr("Element type for %1").arg(paragraph.style));
                choice->setPlaceholderText(tr("Resolve…"));
                // The visible label is translated, while the type name kept as item data is what
                // goes into m_resolutions.
                for (int type = 0; type < screenplay::kScriptElementTypeCount; ++type)
                    choice->addItem(tr(kChoiceLabels[std::size_t(type)]), screenplay::elementTypeName(ScriptElementType(type)));
                const QString chosen = m_resolutions.value(paragraph.id);
                // Index -1 selects nothing and shows the placeholder, so a paragraph without a
                // choice does not look as if it had the first type.
                choice->setCurrentIndex(chosen.isEmpty() ? -1 : choice->findData(chosen));
                choice->setMinimumWidth(170);
                const QString id = paragraph.id;
                // activated comes only from the user, so the setCurrentIndex above does not count
                // as a choice.
                connect(choice, &QComboBox::activated, this, [this, choice, id](int index) {
                    choose(id, choice->itemData(index).toString());
                });
                line->addWidget(choice);
                column->addWidget(row);
            }
        }
    }
    m_error->setVisible(m_importError.has_value());
    m_error->setText(m_importError.value_or(QString()));
    m_confirm->setEnabled(canImport());
    m_cancel->setEnabled(!isBusy());
    refit();
}

void FdxImportDialog::choose(const QString &paragraphId, const QString &typeName)
{
    m_resolutions.insert(paragraphId, typeName);
    // Only the state the rows do not show changes: rebuilding them would take the focus from
    // the drop-down the author is on.
    m_confirm->setEnabled(canImport());
}

void FdxImportDialog::setBusy(bool busy)
{
    // The base is told first, because canImport asks isBusy.
    BrevadineDialog::setBusy(busy);
    m_cancel->setEnabled(!busy);
    m_confirm->setLoading(busy);
    // canImport is false while busy, so busy is added to keep the button enabled while it shows
    // its progress; a click then ends at the canImport test in startImport.
    m_confirm->setEnabled(canImport() || busy);
    for (QComboBox *choice : m_body->findChildren<QComboBox *>())
        choice->setEnabled(!busy);
}

void FdxImportDialog::startImport()
{
    if (!canImport())
        return;
    m_importError.reset();
    m_error->hide();
    // The import works on copies taken at the click, so its coroutine does not reach into the
    // dialog's members.
    const protocol::StringMap resolutions = m_resolutions;
    const QString xml = m_xml;
    const DialogAnswer<protocol::ScreenplayDocument> answer = m_answer;
    ImportFunction import = m_import;
    performTelling(
        [answer, import, xml, resolutions]() -> QCoro::Task<> { *answer = co_await import(xml, resolutions); },
        tr("Import failed: "),
        [this](const QString &text) {
            // The text is also stored, since buildBody sets the label from m_importError.
            m_importError = text;
            m_error->setText(text);
            m_error->show();
            refit();
        });
}

} // namespace brevadine::app
