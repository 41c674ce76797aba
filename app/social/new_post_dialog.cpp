// app/social/new_post_dialog.cpp
#include "app/social/new_post_dialog.h"

#include "app/dialogs/dialog_fields.h"
#include "app/events/app_event.h"
#include "app/events/shell_events.h"
#include "app/social/social_texts.h"
#include "app/state/session_state.h"
#include "protocol/client/client.h"
#include "protocol/client/notice_text.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace brevadine::app {

NewPostDialog::NewPostDialog(ProviderContainer &container, protocol::Uuid authorId, QWidget *parent)
    : BrevadineDialog(container, tr("New Post"), 580, parent), m_authorId(authorId), m_error(new QLabel),
      m_title(new DialogTextField(*this, FieldDecoration{tr("Title"), tr("What's your post about?"), std::nullopt})),
      m_body(new QPlainTextEdit),
      m_tags(new DialogTextField(*this, FieldDecoration{tr("Tags"), tr("fantasy, worldbuilding, writing-tips"), QStringLiteral("tag")}))
{
    setObjectName(QStringLiteral("newPostDialog"));
    m_error->setObjectName(QStringLiteral("postError"));
    m_error->setWordWrap(true);
    m_error->setTextFormat(Qt::PlainText);
    m_error->setStyleSheet(QStringLiteral("color: #C62828; background: #FDECEC; border: 1px solid #F2B8B8; border-radius: 8px; padding: 8px;"));
    m_error->hide();
    auto *note = new QLabel(tr("Posts are reviewed before appearing publicly."));
    note->setObjectName(QStringLiteral("reviewNote"));
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: rgba(10, 11, 18, 150); font-size: 13px;"));
    m_title->edit()->setObjectName(QStringLiteral("titleField"));
    auto *bodyBox = new QWidget;
    auto *bodyColumn = new QVBoxLayout(bodyBox);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(6);
    auto *bodyLabel = new QLabel(tr("Body"));
    bodyLabel->setProperty("fieldLabel", true);
    bodyColumn->addWidget(bodyLabel);
    m_body->setObjectName(QStringLiteral("bodyField"));
    m_body->setPlaceholderText(tr("Share your thoughts…"));
    m_body->setAccessibleName(tr("Body"));
    m_body->setTabChangesFocus(true);
    const int line = m_body->fontMetrics().lineSpacing();
    m_body->setMinimumHeight(line * 4 + 16);
    m_body->setMaximumHeight(line * 7 + 16);   // up to seven lines, then it scrolls
    m_body->setStyleSheet(QStringLiteral("QPlainTextEdit { background: white; color: #0A0B12; border: 1px solid rgba(10, 11, 18, 40); "
                                         "border-radius: 8px; padding: 6px; font-size: 14px; }"
                                         "QPlainTextEdit:focus { border: 1px solid #30344B; }"));
    bodyColumn->addWidget(m_body);
    m_tags->edit()->setObjectName(QStringLiteral("tagsField"));

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(m_error);
    column->addWidget(note);
    column->addWidget(m_title);
    column->addWidget(bodyBox);
    column->addWidget(m_tags);
    content->setMaximumHeight(460);
    setContent(content);
    setFirstFocus(m_title->edit());
    auto *cancel = addAction(tr("Cancel"), false);
    m_submit = addAction(tr("Submit for Review"), true);
    connect(cancel, &QPushButton::clicked, this, [this] { closeWith(std::nullopt); });   // also while sending
    connect(m_submit, &QPushButton::clicked, this, [this] { submit(); });
    connect(m_tags->edit(), &QLineEdit::returnPressed, this, [this] { submit(); });
}

QCoro::Task<> NewPostDialog::show(ProviderContainer &container, QWidget *parent, protocol::Uuid authorId)
{
    auto *dialog = new NewPostDialog(container, authorId, parent);
    co_await dialog->run();
}

void NewPostDialog::setBusy(bool busy)
{
    BrevadineDialog::setBusy(busy);
    m_submit->setLoading(busy);
}

void NewPostDialog::showError(const QString &text)
{
    m_error->setText(text);
    m_error->setVisible(!text.isEmpty());
    refit();
}

QCoro::Task<> NewPostDialog::submit()
{
    if (isBusy())
        co_return;
    const QString title = m_title->text().trimmed();
    const QString body = m_body->toPlainText().trimmed();
    if (title.isEmpty() || body.isEmpty()) {
        showError(tr("Title and body are required."));
        co_return;
    }
    const PostTags tags = splitPostTags(m_tags->text());
    if (!tags.withinLimits) {
        showError(tr("Use at most %1 tags of up to %2 characters each.").arg(kMaxPostTags).arg(kMaxTagLength));
        co_return;
    }
    showError({});
    setBusy(true);
    QPointer self(this);
    ProviderContainer &state = container();
    const std::vector<QString> tagList(tags.tags.begin(), tags.tags.end());
    const protocol::Uuid authorId = m_authorId;
    try {
        co_await state.read(clientProvider)->discussion.createPost(authorId, title, body, tagList);
        if (self && self->isShown()) {
            AppEvent::fire<DiscussionPostCreatedEvent>(state, title);
            closeWith(true);
        }
    } catch (...) {
        if (self && self->isShown()) {
            setBusy(false);
            showError(protocol::noticeText(std::current_exception()));
        }
    }
}

} // namespace brevadine::app

#include "moc_new_post_dialog.cpp"
