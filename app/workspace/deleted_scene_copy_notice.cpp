// app/workspace/deleted_scene_copy_notice.cpp
#include "app/workspace/deleted_scene_copy_notice.h"

#include "app/components/manuscript/scene_counts.h"
#include "app/dialogs/confirm_delete_dialog.h"
#include "app/state/deleted_scene_copies.h"
#include "protocol/client/notice_text.h"
#include "richtext/document/document.h"
#include "richtext/document/stored_format.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace brevadine::app {
namespace {

constexpr QRgb kNoticeBackground = 0xFF30344B;   // as the window's other short notices
constexpr int kNoticeMaxWidth = 640;

QString actionStyle()
{
    return QStringLiteral("QPushButton { color: #C9B8FF; background: transparent; border: none; font-weight: 600;"
                          " padding: 4px 8px; } QPushButton:hover { color: white; }");
}

const DeletedSceneCopy *findCopy(const DeletedSceneCopies &copies, const protocol::Uuid &sceneId)
{
    const auto it = std::ranges::find(copies.copies, sceneId, &DeletedSceneCopy::sceneId);
    return it == copies.copies.end() ? nullptr : &*it;
}

} // namespace

DeletedSceneCopyNotice::DeletedSceneCopyNotice(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_text(new QLabel(this)), m_restore(new QPushButton(tr("Restore"), this)),
      m_discard(new QPushButton(tr("Discard…"), this)), m_dismiss(new QToolButton(this))
{
    setObjectName(QStringLiteral("deletedSceneCopyNotice"));
    m_text->setObjectName(QStringLiteral("deletedSceneCopyText"));
    m_text->setWordWrap(true);
    m_text->setStyleSheet(QStringLiteral("QLabel { color: white; }"));
    m_restore->setObjectName(QStringLiteral("deletedSceneCopyRestore"));
    m_discard->setObjectName(QStringLiteral("deletedSceneCopyDiscard"));
    for (QPushButton *action : {m_restore, m_discard}) {
        action->setCursor(Qt::PointingHandCursor);
        action->setStyleSheet(actionStyle());
    }
    m_dismiss->setObjectName(QStringLiteral("deletedSceneCopyDismiss"));
    m_dismiss->setText(QStringLiteral("\u00D7"));
    m_dismiss->setToolTip(tr("Dismiss"));
    m_dismiss->setCursor(Qt::PointingHandCursor);
    m_dismiss->setStyleSheet(QStringLiteral("QToolButton { color: #9698B4; background: transparent; border: none; font-size: 16px; }"
                                            "QToolButton:hover { color: white; }"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 8, 8, 8);
    row->setSpacing(8);
    row->addWidget(m_text, 1);
    row->addWidget(m_restore);
    row->addWidget(m_discard);
    row->addWidget(m_dismiss);
    connect(m_restore, &QPushButton::clicked, this, [this] { restore(); });   // catches inside
    connect(m_discard, &QPushButton::clicked, this, [this] { discard(); });   // catches inside
    // A notice of words kept goes away; an offer stays offered and comes back at the next start.
    connect(m_dismiss, &QToolButton::clicked, this, &QWidget::hide);
    parent->installEventFilter(this);
    hide();
    m_copiesWatch = container.listen(
        deletedSceneCopiesProvider, [this](const DeletedSceneCopies *, const DeletedSceneCopies &copies) { follow(copies); }, true);
}

QString DeletedSceneCopyNotice::text() const
{
    return m_text->text();
}

// The first copy offered, unless one is shown already or the author is answering about it.
void DeletedSceneCopyNotice::follow(const DeletedSceneCopies &copies)
{
    if (m_busy || (m_shown && findCopy(copies, *m_shown)))
        return;
    m_shown.reset();
    if (copies.copies.empty())
        return;   // a notice of where restored words went stays until dismissed
    const DeletedSceneCopy &first = copies.copies.front();
    m_shown = first.sceneId;
    m_text->setText(deletedSceneCopyNotice(first));
    m_restore->show();
    m_discard->show();
    place();
    show();
    raise();
}

void DeletedSceneCopyNotice::tell(const QString &text)
{
    m_text->setText(text);
    m_restore->hide();
    m_discard->hide();
    place();
    show();
    raise();
}

QCoro::Task<> DeletedSceneCopyNotice::restore()
{
    const DeletedSceneCopies &copies = m_container.read(deletedSceneCopiesProvider);
    const DeletedSceneCopy *copy = m_shown ? findCopy(copies, *m_shown) : nullptr;
    if (!copy || m_busy)
        co_return;
    m_busy = true;
    const protocol::Uuid sceneId = copy->sceneId;
    const QString content = copy->content;
    const QPointer self(this);
    ProviderContainer &container = m_container;
    m_restore->setEnabled(false);
    m_discard->setEnabled(false);
    QString told;
    try {
        // Counted as the editor counts a scene it saves.
        const QString plain = richtext::Document::fromDelta(richtext::readStoredDelta(content)).toPlainText();
        const qint64 words = countWords(plain);
        const qint64 characters = countCharacters(plain);
        const RescuedWords rescued = co_await deletedSceneCopiesProvider.notifier(container).restore(sceneId, words, characters);
        told = rescued.notice;
    } catch (const std::exception &) {
        told = tr("The words could not be restored: %1. They stay on this device; try again later.")
                   .arg(protocol::noticeText(std::current_exception()));
    }
    if (!self)
        co_return;
    m_busy = false;
    m_restore->setEnabled(true);
    m_discard->setEnabled(true);
    m_shown.reset();
    tell(told);
    const DeletedSceneCopies &left = m_container.read(deletedSceneCopiesProvider);
    if (!left.copies.empty() && left.copies.front().sceneId != sceneId)
        follow(left);   // the next scene's words, once this one's are placed
}

QCoro::Task<> DeletedSceneCopyNotice::discard()
{
    if (!m_shown || m_busy)
        co_return;
    m_busy = true;
    const protocol::Uuid sceneId = *m_shown;
    const QPointer self(this);
    ProviderContainer &container = m_container;
    const DeletedSceneCopies &copies = container.read(deletedSceneCopiesProvider);
    const DeletedSceneCopy *copy = findCopy(copies, sceneId);
    const QString name = copy && copy->place.title ? tr("“%1”").arg(*copy->place.title) : tr("the deleted scene");
    const bool yes = co_await ConfirmDeleteDialog::show(
        container, window(), tr("Discard the kept words?"),
        tr("The words typed into %1 on this device will be gone for good.").arg(name), tr("Discard"));
    if (!self)
        co_return;
    m_busy = false;
    if (!yes)
        co_return;
    m_shown.reset();
    hide();
    deletedSceneCopiesProvider.notifier(container).discard(sceneId);   // the next one follows
}

bool DeletedSceneCopyNotice::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        place();
    return QWidget::eventFilter(watched, event);
}

void DeletedSceneCopyNotice::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(kNoticeBackground));
    painter.drawRoundedRect(rect(), 6, 6);
}

void DeletedSceneCopyNotice::place()
{
    const QWidget *host = parentWidget();
    const int width = std::min(host->width() - 32, kNoticeMaxWidth);
    setFixedWidth(width);
    adjustSize();
    move((host->width() - width) / 2, 16);
}

} // namespace brevadine::app
