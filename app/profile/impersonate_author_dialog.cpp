// app/profile/impersonate_author_dialog.cpp
#include "app/profile/impersonate_author_dialog.h"

#include "app/dialogs/dialog_fields.h"
#include "app/profile/avatar_circle.h"
#include "app/profile/impersonation_controller.h"
#include "app/profile/team_choices.h"
#include "app/screens/startup_screens.h"
#include "app/state/action_support.h"
#include "app/state/session_state.h"
#include "common/icons/icon.h"
#include "protocol/client/client.h"
#include "protocol/client/notice_text.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace brevadine::app {

namespace {

// Called inside a catch: the failure in hand, in the author's words.
QString impersonateAuthorDialogErrorText()
{
    return protocol::noticeText(std::current_exception());
}

// One found author: the picture, the pen name and the sign-in arrow.
QPushButton *authorRow(ProviderContainer &container, const protocol::AuthorProfile &profile, QWidget *parent)
{
    auto *row = new QPushButton(parent);
    // The name ties the row to the style rule below and to authorRows(), which finds rows by it;
    // change all three together.
    row->setObjectName(QStringLiteral("authorRow"));
    row->setCursor(Qt::PointingHandCursor);
    row->setFixedHeight(56);
    row->setStyleSheet(QStringLiteral("QPushButton#authorRow { border: none; border-bottom: 1px solid rgba(0, 0, 0, 15); "
                                      "background: transparent; text-align: left; }"
                                      "QPushButton#authorRow:hover, QPushButton#authorRow:focus { background: rgba(0, 0, 0, 10); }"));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(8, 0, 8, 0);
    line->setSpacing(12);
    auto *avatar = new AvatarCircle(18, {"person", Qt::white, QColor::fromRgba(0x596F8A7A), 20}, row);
    avatar->showAvatar(container, profile.avatarUrl);
    line->addWidget(avatar);
    auto *name = new QLabel(penNameOrUnknown(profile.penName, QObject::tr("(no pen name)")), row);
    name->setStyleSheet(QStringLiteral("font-size: 14px; font-weight: 600; color: #0A0B12; background: transparent;"));
    line->addWidget(name, 1);
    auto *arrow = new QLabel(row);
    arrow->setPixmap(common::Icon("login", QColor(0x0A, 0x0B, 0x12, 120), 20).pixmap());
    line->addWidget(arrow);
    // The button has no text of its own. Taking the label's text gives an author shown as "(no pen
    // name)" an accessible name as well.
    row->setAccessibleName(name->text());
    return row;
}

} // namespace

// Typing leads through m_debounce to search(), which leaves its outcome in m_loading, m_error and
// m_found; rebuildResults() then draws the list from those and the field's text.
ImpersonateAuthorDialog::ImpersonateAuthorDialog(ProviderContainer &container, QWidget *parent)
    : BrevadineDialog(container, tr("Impersonate Author"), 500, parent),
      m_search(new DialogTextField(*this, FieldDecoration{tr("Search by pen name or email"), {}, std::nullopt})),
      m_results(new QWidget), m_resultColumn(new QVBoxLayout(m_results))
{
    setObjectName(QStringLiteral("impersonateAuthorDialog"));
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto *intro = new QLabel(tr("View the app as another author to diagnose issues. Any changes you make are saved to their account."));
    intro->setWordWrap(true);
    intro->setStyleSheet(QStringLiteral("font-size: 13px; color: rgba(10, 11, 18, 153);"));
    column->addWidget(intro);
    m_search->edit()->setObjectName(QStringLiteral("authorSearchField"));
    m_search->edit()->addAction(common::Icon("search", QColor(0x0A, 0x0B, 0x12, 140), 20), QLineEdit::LeadingPosition);
    m_search->edit()->setProperty("leadingIcon", true);
    column->addWidget(m_search);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("authorResults"));
    scroll->setFixedHeight(320);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_resultColumn->setContentsMargins(0, 0, 0, 0);
    m_resultColumn->setSpacing(0);
    scroll->setWidget(m_results);
    column->addWidget(scroll);
    setContent(content);
    setFirstFocus(m_search->edit());

    m_debounce.setSingleShot(true);
    m_debounce.setInterval(kDebounce);
    // Reads m_pendingText when the timer fires, so only the latest text is searched.
    connect(&m_debounce, &QTimer::timeout, this, [this] { search(m_pendingText); });
    connect(m_search->edit(), &QLineEdit::textChanged, this, &ImpersonateAuthorDialog::textChanged);
    // A dialog closed within the interval starts no search.
    connect(this, &QDialog::finished, this, [this] { m_debounce.stop(); });
    rebuildResults();
}

QCoro::Task<> ImpersonateAuthorDialog::show(ProviderContainer &container, QWidget *parent)
{
    auto *dialog = new ImpersonateAuthorDialog(container, parent);
    co_await dialog->run();
}

QLineEdit *ImpersonateAuthorDialog::searchField() const
{
    return m_search->edit();
}

// Gives only the rows now in the list: rebuildResults() takes old ones out of the tree at once,
// though their deletion comes later.
QList<QPushButton *> ImpersonateAuthorDialog::authorRows() const
{
    return m_results->findChildren<QPushButton *>(QStringLiteral("authorRow"));
}

void ImpersonateAuthorDialog::textChanged(const QString &text)
{
    m_pendingText = text;
    m_debounce.start();   // a change within the interval starts it again
}

QCoro::Task<> ImpersonateAuthorDialog::search(QString text)
{
    const QString query = text.trimmed();
    // Each search takes the next number, and a reply counts only while its number is still the
    // latest. If "an" was search 1 and "ann" search 2, a late reply to 1 is dropped. The count
    // goes up before the empty test, so clearing the field also drops a running search's reply.
    const quint64 sequence = ++m_sequence;
    if (query.isEmpty()) {
        m_found.clear();
        m_loading = false;
        m_error.reset();
        rebuildResults();
        co_return;
    }
    m_loading = true;
    m_error.reset();
    rebuildResults();
    QPointer self(this);
    try {
        protocol::RecordList<protocol::AuthorProfile> found = co_await serverClient(container()).admin.searchAuthors(query);
        // self is tested first because the other two read the dialog. A reply dropped for its
        // number leaves m_loading alone, as that now belongs to the newer search.
        if (!self || !isShown() || sequence != m_sequence)
            co_return;
        m_found = std::move(found);
    } catch (const std::exception &) {
        if (!self || !isShown() || sequence != m_sequence)
            co_return;
        // m_found still holds the earlier results, but rebuildResults() looks at m_error first, so
        // they are not shown beside the message.
        m_error = tr("Search failed: ") + impersonateAuthorDialogErrorText();
    }
    m_loading = false;
    rebuildResults();
}

// Takes the profile by value, as it must last even if the row and m_found are replaced. m_starting
// turns away a second click; it is reset only on failure, so a successful start cannot be followed
// by another from this dialog.
QCoro::Task<> ImpersonateAuthorDialog::pick(protocol::AuthorProfile profile)
{
    if (m_starting)
        co_return;
    m_starting = true;
    QPointer self(this);
    try {
        co_await ImpersonationController::start(container(), std::move(profile));
        if (self && isShown())
            closeWith(true);
    } catch (const std::exception &) {
        // The view did not start: the server could not record it.
        if (!self)
            co_return;
        m_starting = false;
        // The message takes the place of the rows until a new search clears m_error.
        m_error = tr("Could not start impersonation: ") + impersonateAuthorDialogErrorText();
        rebuildResults();
    }
}

void ImpersonateAuthorDialog::rebuildResults()
{
    // takeAt() hands the layout item to the caller, and deleting it leaves its widget alone, hence
    // the two are disposed of separately. The stretch at the end has no widget.
    while (QLayoutItem *item = m_resultColumn->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr);   // out of the tree now; deleted once its signal has returned
            widget->deleteLater();
        }
        delete item;
    }
    const auto centred = [this](const QString &text, const QString &style) {
        auto *label = new QLabel(text, m_results);
        label->setObjectName(QStringLiteral("resultsMessage"));
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setStyleSheet(style);
        m_resultColumn->addWidget(label, 1);
        m_message = text;
    };
    // Stays empty while the spinner or rows are shown; only centred() fills it.
    m_message.clear();
    const QString dim = QStringLiteral("font-size: 13px; color: rgba(10, 11, 18, 102);");
    // The order decides what shows when several hold: a running search hides an old error, and an
    // error hides the rows. A field of blanks only counts as empty and shows the prompt, not "No
    // authors found."
    if (m_loading) {
        auto *spinner = new ProgressRing(28, 3, QColor(0x0A, 0x0B, 0x12, 140), m_results);
        spinner->setObjectName(QStringLiteral("searchSpinner"));
        m_resultColumn->addWidget(spinner, 1, Qt::AlignCenter);
    } else if (m_error) {
        centred(*m_error, QStringLiteral("font-size: 13px; color: #CF7070;"));
    } else if (m_search->trimmed().isEmpty()) {
        centred(tr("Start typing to find an author."), dim);
    } else if (m_found.empty()) {
        centred(tr("No authors found."), dim);
    } else {
        for (const protocol::AuthorProfile &profile : m_found) {
            QPushButton *row = authorRow(container(), profile, m_results);
            // The click handler holds its own copy of the profile, since m_found may be replaced
            // while the row exists.
            connect(row, &QPushButton::clicked, this, [this, profile] { pick(profile); });
            m_resultColumn->addWidget(row);
        }
        // Takes the spare height, so a few rows stay together at the top.
        m_resultColumn->addStretch(1);
    }
}

} // namespace brevadine::app
