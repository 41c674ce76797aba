// app/components/manuscript/revision_diff_dialog.cpp
#include "app/components/manuscript/revision_diff_dialog.h"

#include "app/components/manuscript/revision_restore.h"
#include "app/dialogs/dialog_style.h"
#include "app/dialogs/rich_text_box.h"
#include "app/components/editor_providers.h"
#include "protocol/client/call_errors.h"
#include "protocol/client/notice_text.h"
#include "richtext/editor/rich_editor.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

namespace brevadine::app {

using richtext::AttributeMap;
using richtext::Delta;
using richtext::Document;

namespace {

// The document model reads "#AARRGGBB" with the alpha first: 0x33 is about a fifth.
AttributeMap markOf(QRgb colour)
{
    // The text takes the solid colour and the background the same colour made faint: pure red
    // gives "#FF0000" and "#33FF0000".
    const QColor solid = QColor::fromRgb(colour);
    QColor faint = solid;
    faint.setAlpha(0x33);
    return AttributeMap{{QStringLiteral("color"), solid.name(QColor::HexRgb).toUpper().toStdString()},
                        {QStringLiteral("background"), faint.name(QColor::HexArgb).toUpper().toStdString()}};
}

// Builds one pane's text from the steps both panes share: equal tokens go in plain, tokens of the
// marked type in colour, and the remaining type is left out. From Equal "a", Equal " ", Delete
// "b", Insert "c", the left side reads "a b" and the right side "a c".
Delta buildSide(const QList<DiffOp> &steps, DiffOpType marked, QRgb colour)
{
    const AttributeMap mark = markOf(colour);
    Delta delta;
    for (const DiffOp &step : steps) {
        if (step.type == DiffOpType::Equal)
            delta.insert(step.text);
        else if (step.type == marked)
            delta.insert(step.text, mark);
    }
    // A side without tokens, as when its text is empty, becomes a single line break, which
    // buildDocument() then leaves as it is.
    if (delta.isEmpty())
        delta.insert(QStringLiteral("\n"));
    return delta;
}

// A small square in the colour, then the label.
class LegendChip : public QWidget
{
public:
    LegendChip(const QString &label, QRgb colour, const QColor &text, QWidget *parent)
        : QWidget(parent), m_colour(QColor::fromRgb(colour))
    {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(20, 0, 0, 0);   // the square stands in the margin
        auto *name = new QLabel(label, this);
        name->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(cssColor(text)));
        row->addWidget(name);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The square ends at x = 13, which leaves 7 pixels of the 20-pixel margin before the
        // label.
        const QRectF square(1, (height() - 12) / 2.0, 12, 12);
        painter.setPen(QPen(withOpacity(m_colour, 0.7), 1));
        painter.setBrush(withOpacity(m_colour, 0.35));
        painter.drawRoundedRect(square, 2, 2);
    }

private:
    QColor m_colour;
};

// A label bar over a read-only editor that scrolls on its own.
QWidget *diffPane(const QString &label, richtext::RichController &controller, const BrevadineTheme &theme, QWidget *parent)
{
    auto *pane = new QWidget(parent);
    auto *column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *bar = new QLabel(label, pane);
    bar->setObjectName(QStringLiteral("diffPaneLabel"));
    bar->setStyleSheet(QStringLiteral("background: %1; color: %2; font-weight: 600; padding: 8px 20px;")
                           .arg(cssColor(withOpacity(theme.onSurface, 0.06)), cssColor(withOpacity(theme.onSurface, 0.7))));
    column->addWidget(bar);
    richtext::RichEditorConfig config = dialogEditorConfig(theme.onSurface);
    config.padding = QMarginsF(20, 20, 20, 20);
    config.showCursor = false;
    // The editor works on the caller's controller, which therefore has to outlive this pane.
    auto *editor = new richtext::RichEditor(controller, std::move(config), pane);
    editor->setObjectName(label == QObject::tr("Snapshot") ? QStringLiteral("snapshotPane") : QStringLiteral("currentPane"));
    column->addWidget(editor, 1);
    return pane;
}

} // namespace

// Each snapshot token is in either an Equal or a Delete step, so this side reads as the snapshot's
// whole extracted text.
Delta buildLeftDelta(const QList<DiffOp> &steps)
{
    return buildSide(steps, DiffOpType::Delete, kDiffRemoved);
}

Delta buildRightDelta(const QList<DiffOp> &steps)
{
    return buildSide(steps, DiffOpType::Insert, kDiffAdded);
}

// Makes sure the document ends in a line break: "ab" becomes "ab\n", while "ab\n" gets no second
// one. extractText() strips white space at the end, so for a compared text the break is usually
// added here. The empty check comes first because back() needs an element.
Document buildDocument(const Delta &delta)
{
    const bool endsWithBreak = !delta.isEmpty() && delta.operations().back().isTextInsert()
        && delta.operations().back().text().endsWith(u'\n');
    if (endsWithBreak)
        return Document::fromDelta(delta);
    Delta closed = delta;
    closed.insert(QStringLiteral("\n"));
    return Document::fromDelta(closed);
}

// The card is 48 pixels narrower than the parent's window and at most 1200 wide: a window of 1000
// gives 952, one of 1600 gives 1200.
RevisionDiffDialog::RevisionDiffDialog(ProviderContainer &container, protocol::SceneRevision revision,
                                       std::optional<QString> current, std::shared_ptr<const DocumentEditorRef> editor,
                                       QWidget *parent)
    : BrevadineDialog(container, tr("Snapshot Comparison"),
                      std::min(1200, parent ? parent->window()->width() - 48 : 1200), parent),
      m_revision(std::move(revision)), m_editor(std::move(editor))
{
    setObjectName(QStringLiteral("revisionDiffDialog"));
    // Compared once, from texts handed over by value: later edits of the scene do not change what
    // the panes show.
    const QList<DiffOp> steps = computeDiff(extractText(m_revision.content), extractText(current));
    const std::shared_ptr<richtext::SharedClipboard> clipboard = container.read(editorClipboardProvider);
    m_left = std::make_unique<richtext::RichController>(std::make_shared<Document>(buildDocument(buildLeftDelta(steps))),
                                                        clipboard, true);
    m_right = std::make_unique<richtext::RichController>(std::make_shared<Document>(buildDocument(buildRightDelta(steps))),
                                                         clipboard, true);
    // Comes after both controllers are made, since buildBody() dereferences them for the panes.
    setContent(buildBody());

    connect(addAction(tr("Close"), false), &QPushButton::clicked, this, [this] { closeWith(false); });
    m_restore = addAction(tr("Restore this Snapshot"), true);
    m_restore->setObjectName(QStringLiteral("restoreSnapshot"));
    // Without content there is nothing to put back; a reader of a shared book may put nothing back.
    const DocumentEditorState *state = m_editor ? m_editor->currentState() : nullptr;
    // The editor may be absent or have no state yet; either way state is null and the button stays
    // disabled.
    m_restore->setEnabled(m_revision.content && state && state->canChangeScene(m_revision.sceneId));
    // Nobody awaits the returned task, so confirmRestore() has to catch its own failures and cope
    // with the dialog going away meanwhile.
    connect(m_restore, &QPushButton::clicked, this, [this] { confirmRestore(); });
}

RevisionDiffDialog::~RevisionDiffDialog()
{
    // The panes hold the controllers: they go first.
    for (richtext::RichEditor *pane : findChildren<richtext::RichEditor *>())
        delete pane;
    // Left to the base class, the panes would be deleted only after the controller members were
    // gone, hence the loop above before these calls.
    m_left->dispose();
    m_right->dispose();
}

// The revision, text and editor are taken by value and moved into the dialog, so the caller's own
// need not last until it closes.
QCoro::Task<> RevisionDiffDialog::show(ProviderContainer &container, QWidget *parent, protocol::SceneRevision revision,
                                       std::optional<QString> current, std::shared_ptr<const DocumentEditorRef> editor)
{
    auto *dialog = new RevisionDiffDialog(container, std::move(revision), std::move(current), std::move(editor), parent);
    co_await dialog->run();
}

QWidget *RevisionDiffDialog::buildBody()
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto *subtitle = new QLabel(QStringLiteral("\"%1\" \u00B7 %2").arg(m_revision.title, snapshotDateText(m_revision.createdAt)), body);
    subtitle->setObjectName(QStringLiteral("diffSubtitle"));
    subtitle->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(withOpacity(theme().onSurface, 0.6))));
    column->addWidget(subtitle);

    auto *legend = new QHBoxLayout;
    legend->setSpacing(16);
    legend->addWidget(new LegendChip(tr("Removed"), kDiffRemoved, theme().onSurface, body));
    legend->addWidget(new LegendChip(tr("Added"), kDiffAdded, theme().onSurface, body));
    legend->addStretch();
    column->addLayout(legend);

    auto *sides = new QFrame(body);
    sides->setObjectName(QStringLiteral("diffSides"));
    // The rule names the frame because QLabel is a QFrame too: a plain QFrame rule would also draw
    // the border around the labels inside.
    sides->setStyleSheet(QStringLiteral("QFrame#diffSides { border: 1px solid %1; border-radius: 8px; }")
                             .arg(cssColor(withOpacity(theme().onSurface, 0.12))));
    auto *row = new QHBoxLayout(sides);
    // One pixel on each side keeps the panes off the border.
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(0);
    row->addWidget(diffPane(tr("Snapshot"), *m_left, theme(), sides), 1);
    auto *rule = new QFrame(sides);
    rule->setFixedWidth(1);
    rule->setStyleSheet(QStringLiteral("background: %1;").arg(cssColor(withOpacity(theme().onSurface, 0.12))));
    row->addWidget(rule);
    // The same stretch as the left pane, so the two share the width evenly beside the fixed rule.
    row->addWidget(diffPane(tr("Current"), *m_right, theme(), sides), 1);
    column->addWidget(sides, 1);
    // 85 % of the window's height for the whole card, less its title and action rows; never more
    // than the frame's body holds in this window, so that a short window's card does not scroll,
    // nor than the screen leaves the card, or the footer would cover the panes. The panes take
    // what the subtitle and legend leave, and scroll on their own.
    constexpr int kShortestPanes = 80;   // a few lines of each side
    sides->setMinimumHeight(kShortestPanes);
    const int windowHeight = parentWidget() ? parentWidget()->window()->height() : 800;
    const QScreen *shown = parentWidget() ? parentWidget()->screen() : screen();
    const int screenHeight = shown ? shown->availableGeometry().height() : windowHeight;
    // In a window 1000 high the first term is 850 - 200 = 650; on a screen with 900 available the
    // last is 580, which wins unless contentHeightLimit() is lower still. Without a parent the
    // window counts as 800 high, giving 480 for the first term.
    body->setFixedHeight(std::min({int(windowHeight * 0.85) - 200, contentHeightLimit(), screenHeight - 320}));
    return body;
}

QCoro::Task<> RevisionDiffDialog::confirmRestore()
{
    // Absent and empty content both end here, before the user is asked anything.
    if (!m_editor || !m_revision.content || m_revision.content->isEmpty())
        co_return;
    // The dialog can be destroyed during either wait below, so self is tested after each one
    // before a member is touched.
    QPointer self(this);
    // The app:: is needed: inside the class the plain name finds this member function instead of
    // the free one.
    const bool confirmed = co_await app::confirmRestore(container(), this, m_revision.title);
    // The self test stands first because isShown() already needs a living dialog; a dialog closed
    // while the question was open restores nothing.
    if (!self || !confirmed || !isShown())
        co_return;
    try {
        co_await restoreRevision(container(), m_editor, m_revision);
        // Closes with true only once the restore has finished; a failure leaves the dialog open
        // with a notice, so the user can try again.
        if (self)
            closeWith(true);
    } catch (const std::exception &) {
        if (self)
            showNotice(tr("Error restoring snapshot: ") + protocol::noticeText(std::current_exception()));
    }
}

} // namespace brevadine::app
