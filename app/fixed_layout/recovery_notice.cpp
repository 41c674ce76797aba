// app/fixed_layout/recovery_notice.cpp
#include "app/fixed_layout/recovery_notice.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace brevadine::app {

// Builds a strip with a question and two buttons that stays hidden until offer() puts a title into
// the question. The buttons only run the callbacks handed to the constructor and do not hide the
// strip themselves; withdraw() does that.
RecoveryNotice::RecoveryNotice(std::function<void()> restore, std::function<void()> discard, QWidget *parent)
    : QWidget(parent), m_text(new QLabel(this))
{
    setObjectName(QStringLiteral("recoveryNotice"));
    // A plain QWidget subclass does not paint its style sheet's background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    // The scenes' recovery notice's colours: the author knows the strip.
    setStyleSheet(QStringLiteral("QWidget#recoveryNotice { background: #FFF4E0; border-bottom: 1px solid #F1D9B5; }"
                                 "QPushButton { border: none; color: #6B4E16; font-weight: 600; padding: 6px 12px; border-radius: 6px; }"
                                 "QPushButton:hover, QPushButton:focus { background: #F8E3C2; }"));
    m_text->setObjectName(QStringLiteral("recoveryNoticeText"));
    m_text->setWordWrap(true);
    // The title becomes part of this text, so a title such as <b>One</b> must appear as typed and
    // not as markup.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setStyleSheet(QStringLiteral("color: #6B4E16; font-size: 13px;"));
    auto *restoreButton = new QPushButton(tr("Restore"), this);
    restoreButton->setObjectName(QStringLiteral("restoreRecoveryButton"));
    restoreButton->setCursor(Qt::PointingHandCursor);
    // The callback is called without a check, so it must hold a function: an empty std::function
    // throws when called.
    connect(restoreButton, &QPushButton::clicked, this, [restore = std::move(restore)] { restore(); });
    auto *discardButton = new QPushButton(tr("Discard"), this);
    discardButton->setObjectName(QStringLiteral("discardRecoveryButton"));
    discardButton->setCursor(Qt::PointingHandCursor);
    connect(discardButton, &QPushButton::clicked, this, [discard = std::move(discard)] { discard(); });
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 6, 12, 6);
    row->addWidget(m_text, 1);
    row->addWidget(restoreButton);
    row->addWidget(discardButton);
    // An explicit hide keeps the strip hidden when its parent is shown.
    hide();
}

void RecoveryNotice::offer(const QString &title)
{
    m_text->setText(tr("Words typed into “%1” were not saved before Brevadine Studio last ended. Restore them?").arg(title));
    show();
}

void RecoveryNotice::withdraw()
{
    hide();
}

} // namespace brevadine::app

#include "moc_recovery_notice.cpp"
