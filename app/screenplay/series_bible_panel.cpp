// app/screenplay/series_bible_panel.cpp
#include "app/screenplay/series_bible_panel.h"

#include "app/screenplay/screenplay_inks.h"
#include "app/state/screenplay_actions.h"
#include "common/icons/icon.h"
#include "protocol/client/notice_text.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace brevadine::app {

// Shows a project's bible entries as cards above a form that adds another. The two halves are
// independent: setEntries rebuilds the cards from what the caller passes, while upsert sends the
// form through ScreenplayActions and clears it without touching the cards. Saving is a coroutine,
// so the panel stays responsive and may even be destroyed while it waits. m_saving marks that time
// and keeps a second save from starting.
const QStringList SeriesBiblePanel::kKinds{QStringLiteral("character"), QStringLiteral("location"), QStringLiteral("rule"),
                                           QStringLiteral("arc"), QStringLiteral("continuity")};

namespace {

QLabel *sectionTitle(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

// Builds one card owned by the parent, so deleting the parent removes it. The kind is shown as it
// arrives, without a check against kKinds.
QWidget *entryCard(const protocol::ScreenplayBibleEntry &entry, QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(QStringLiteral("bible-entry-") + entry.id.toString());
    // Restricted to this card's object name, since a bare QFrame rule would also match the labels
    // inside, QLabel being a QFrame.
    card->setStyleSheet(QStringLiteral("QFrame#%1 { background: rgba(255, 255, 255, 0.05); border-radius: 8px; }").arg(card->objectName()));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(10, 8, 10, 8);
    auto *top = new QHBoxLayout;
    auto *badge = new QLabel(entry.kind, card);
    badge->setObjectName(QStringLiteral("bibleKind"));
    badge->setStyleSheet(QStringLiteral("QLabel { background: #3A3F63; color: #E6E7F0; border-radius: 6px; padding: 1px 6px; font-size: 11px; }"));
    auto *name = sectionTitle(entry.name, card);
    name->setObjectName(QStringLiteral("bibleName"));
    top->addWidget(badge);
    top->addWidget(name, 1);
    column->addLayout(top);
    if (!entry.body.trimmed().isEmpty()) {
        auto *body = new QLabel(entry.body, card);
        body->setObjectName(QStringLiteral("bibleBody"));
        body->setWordWrap(true);
        column->addWidget(body);
    }
    // Only the presence of the origin id matters here; the card does not say which episode it was.
    if (entry.episodeOriginId) {
        auto *origin = new QLabel(QObject::tr("Promoted from episode"), card);
        QFont small = origin->font();
        small.setItalic(true);
        // Scaled from the label's current size, so a 10-point font becomes 8.5 points.
        small.setPointSizeF(small.pointSizeF() * 0.85);
        origin->setFont(small);
        column->addWidget(origin);
    }
    return card;
}

} // namespace

SeriesBiblePanel::SeriesBiblePanel(ProviderContainer &container, protocol::Uuid projectId, QWidget *parent)
    : QWidget(parent), m_container(container), m_projectId(projectId)
{
    setObjectName(QStringLiteral("seriesBiblePanel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(8);
    auto *intro = new QLabel(tr("Reusable characters, locations, rules, arcs, and continuity notes."), this);
    intro->setWordWrap(true);
    column->addWidget(intro);
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("bibleError"));
    m_error->setWordWrap(true);
    m_error->setStyleSheet(QStringLiteral("color: #EF5350;"));
    m_error->hide();
    column->addWidget(m_error);
    column->addWidget(sectionTitle(tr("Bible entries"), this));
    // A layout of its own keeps the place between the two headings, so rebuilt entries always land
    // there and not below the form.
    m_list = new QVBoxLayout;
    column->addLayout(m_list);
    column->addWidget(sectionTitle(tr("Add entry"), this));
    column->addWidget(new QLabel(tr("Kind"), this));
    m_kind = new QComboBox(this);
    m_kind->setObjectName(QStringLiteral("bible-kind"));
    // The first kind is selected to begin with. The item text is also the value handed to upsert,
    // so translating the items would change what is sent.
    m_kind->addItems(kKinds);
    column->addWidget(m_kind);
    column->addWidget(new QLabel(tr("Name"), this));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("bible-name"));
    m_name->setPlaceholderText(tr("Name"));
    column->addWidget(m_name);
    column->addWidget(new QLabel(tr("Body"), this));
    m_body = new QPlainTextEdit(this);
    m_body->setObjectName(QStringLiteral("bible-body"));
    // Tab moves to the next widget instead of inserting a tab character, so the form can be filled
    // in from the keyboard.
    m_body->setTabChangesFocus(true);
    // Room for three lines plus 16 pixels: a line spacing of 17 gives a height of 67.
    m_body->setFixedHeight(QFontMetrics(m_body->font()).lineSpacing() * 3 + 16);
    column->addWidget(m_body);
    m_add = new QPushButton(common::Icon("add", QColor(0xE6, 0xE7, 0xF0), 18).toQIcon(), tr("Add to bible"), this);
    m_add->setObjectName(QStringLiteral("bible-add"));
    // The fields are read at the click and passed by value, so the coroutine works on its own
    // copies. The returned task is dropped, which does not stop it: a QCoro task starts at once
    // and runs on without an owner.
    connect(m_add, &QPushButton::clicked, this, [this] { upsert(m_body->toPlainText(), m_kind->currentText(), m_name->text()); });
    // Return goes through the button's click(), which does nothing while the button is disabled
    // during a save.
    connect(m_name, &QLineEdit::returnPressed, m_add, &QPushButton::click);
    column->addWidget(m_add);
    column->addStretch(1);
    const ScreenplayInks inks = ScreenplayInks::of(m_container.read(brevadineColorsProvider));
    m_ink = inks.text;
    inkLabels(*this, m_ink);
    setButtonInk(*m_kind, inks);
    setButtonInk(*m_add, inks);
    // Comes last because setEntries uses both m_list and m_ink.
    setEntries({});
}

void SeriesBiblePanel::setEntries(const protocol::RecordList<protocol::ScreenplayBibleEntry> &entries)
{
    // Removes the old cards and their place in m_list in one step; null on the first call, which
    // is harmless.
    delete m_entries;
    m_entries = new QWidget(this);
    auto *column = new QVBoxLayout(m_entries);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    if (entries.empty())
        column->addWidget(new QLabel(tr("No entries yet."), m_entries));
    for (const protocol::ScreenplayBibleEntry &entry : entries)
        column->addWidget(entryCard(entry, m_entries));
    inkLabels(*m_entries, m_ink);
    m_list->addWidget(m_entries);
}

// isHidden() reflects the label's own hide() and show() calls, so an error is reported even while
// the panel itself is not on screen.
QString SeriesBiblePanel::errorText() const
{
    return m_error->isHidden() ? QString() : m_error->text();
}

// The kind box stays enabled; changing it does not affect the running save, which has its own copy
// of the kind.
void SeriesBiblePanel::setSaving(bool saving)
{
    m_saving = saving;
    m_name->setEnabled(!saving);
    m_body->setEnabled(!saving);
    m_add->setEnabled(!saving);
    m_add->setText(saving ? tr("Adding…") : tr("Add to bible"));
}

QCoro::Task<> SeriesBiblePanel::upsert(QString body, QString kind, QString name)
{
    // A blank name ends the call without a message, and so does a save already under way.
    if (name.trimmed().isEmpty() || m_saving)
        co_return;
    // The panel can be deleted while the save is awaited. This guard lives in the coroutine's
    // frame, so it can still be tested afterwards, before a member is touched.
    QPointer self(this);
    setSaving(true);
    m_error->hide();
    try {
        // Trimming removes only outer whitespace: line breaks within the body stay, and a body of
        // spaces is sent as an empty string.
        QCoro::Task<protocol::ScreenplayBibleEntry> adding =
            ScreenplayActions::upsertBibleEntry(m_container, body.trimmed(), kind, name.trimmed(), m_projectId);
        co_await std::move(adding);
        if (!self)
            co_return;
        m_name->clear();
        m_body->clear();
    } catch (const std::exception &) {
        // A failure can also arrive after the panel is gone. If the panel is still there, the
        // fields keep their text for another try.
        if (!self)
            co_return;
        m_error->setText(tr("Could not save bible entry: ") + protocol::noticeText(std::current_exception()));
        m_error->show();
    }
    // Reached after success and after a caught failure, so the form is unlocked in both cases.
    setSaving(false);
}

} // namespace brevadine::app

#include "moc_series_bible_panel.cpp"
