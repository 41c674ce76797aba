// app/social/blog_tab.cpp
#include "app/social/blog_tab.h"

#include "app/dialogs/confirm_delete_dialog.h"
#include "app/dialogs/dialog_style.h"
#include "app/platform/app_config.h"
#include "app/social/social_texts.h"
#include "app/state/community_state.h"
#include "app/state/navigation_state.h"
#include "app/state/session_state.h"
#include "app/state/tab_host.h"
#include "common/icons/icon.h"
#include "protocol/client/notice_text.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevadine::app {

using namespace protocol;

namespace {

// Shows the signed-in author's blog: a form to create one, or its settings above the list of its
// posts. BlogTab listens to myBlogProvider and picks the view, and the management view listens to
// the blog's posts and rebuilds the list from each reading. Button clicks start coroutines that
// write through BlogActions and report a failure as a notice. They do not rearrange views or rows
// themselves; those change when a provider reports a new value. Settings fields are filled once,
// and from then on belong to the author until "Save Settings" is pressed.
constexpr int kCreateCardWidth = 460;
const QColor kDraftIcon = QColor::fromRgba(0xFF9698B4);

// Meant for a container rather than for one field: set on the card or the page, it reaches every
// line edit and plain text edit inside. %1 is the border, %2 the text, %3 the border of the field
// with the focus.
QString fieldStyle(const SocialLook &look)
{
    return QStringLiteral("QLineEdit, QPlainTextEdit { background: white; border: 1px solid %1; border-radius: 8px; padding: 6px 8px;"
                          " color: %2; } QLineEdit:focus, QPlainTextEdit:focus { border-color: %3; }")
        .arg(cssColor(withOpacity(look.ink, 0.2)), look.ink.name(), look.primary.name());
}

// A field's label over the field.
QWidget *labelled(const SocialLook &look, const QString &label, QWidget *field)
{
    // The field comes without a parent, and the box takes it over. The box itself has none until
    // the caller adds it to a layout.
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(socialText(label, 12, look.muted, QFont::DemiBold, box));
    field->setParent(box);
    column->addWidget(field);
    return box;
}

// The field is returned without an owner, so that the views can make it in their initializer
// lists; labelled gives it a parent later.
QLineEdit *lineField(const QString &name, const QString &hint)
{
    auto *field = new QLineEdit;
    field->setObjectName(name);
    field->setPlaceholderText(hint);
    return field;
}

// Two lines high; Tab moves on rather than typing a tab.
// Two lines high in the font it has now: the display scale sets that font only once the field is
// polished, after it was made.
class TwoLineField final : public QPlainTextEdit
{
public:
    // Fits the height to the font at construction, so the field has a usable size before any
    // change event comes.
    TwoLineField() { fitHeight(); }

protected:
    void changeEvent(QEvent *event) override
    {
        // The base class goes first, so that it has dealt with the new font or style before the
        // height is measured.
        QPlainTextEdit::changeEvent(event);
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            fitHeight();
    }

private:
    // With a line spacing of 16 pixels the height is 2 * 16 + 26 = 58. Setting it raises neither
    // of the events handled above, so a refit does not start another one.
    void fitHeight() { setFixedHeight(2 * fontMetrics().lineSpacing() + 26); }
};

QPlainTextEdit *twoLineField(const QString &name, const QString &hint)
{
    auto *field = new TwoLineField;
    field->setObjectName(name);
    field->setPlaceholderText(hint);
    field->setTabChangesFocus(true);
    return field;
}

// Shared by "Create Blog", "Save Settings" and "New Post", which keeps the three alike. Disabled,
// the fill is the primary colour at 38 percent opacity.
QString filledButtonStyle(const SocialLook &look)
{
    return QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 8px; padding: 8px 18px; font-weight: 700; }"
                          " QPushButton:disabled { background: %2; }"
                          " QPushButton:focus { border: 2px solid %3; }")
        .arg(look.primary.name(), cssColor(withOpacity(look.primary, 0.38)), look.ink.name());
}

// The section header: the title in spaced capitals, a rule, then the header's button.
QWidget *sectionHeader(const SocialLook &look, const QString &title, QWidget *button)
{
    // The button goes to the end of the label's own layout, so this relies on socialSectionLabel
    // returning a widget that has one.
    QWidget *header = socialSectionLabel(look, title);
    button->setParent(header);
    header->layout()->addWidget(button);
    return header;
}

QToolButton *rowButton(const QString &name, const char *icon, const QColor &color, const QString &tip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(common::Icon(icon, color, 20));
    button->setIconSize(QSize(20, 20));
    button->setAutoRaise(true);
    button->setToolTip(tip);
    // A tool button takes the focus by Tab alone unless told otherwise; this lets a click give it
    // the focus too.
    button->setFocusPolicy(Qt::StrongFocus);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Being signed out becomes an exception, so create and saveSettings need no branch for it: both
// call this inside their try block and show the text as the notice.
QCoro::Task<Uuid> signedInAuthorId(ProviderContainer &container)
{
    const std::optional<AuthorProfile> profile = co_await futureOf(container, authorProfileProvider);
    if (!profile)
        throw std::runtime_error("Not signed in");
    co_return profile->id;
}

} // namespace

// ---- the page

BlogTab::BlogTab(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_look(SocialLook::of(container)), m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("blogTab"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_blogWatch = container.listen(myBlogProvider, [this](const auto *, const auto &blog) { showBlog(blog); }, true);
}

// The type of m_view is the only record of which view is shown. The cast gives null for no view,
// the spinner, an error text or the other view, so showBlog can test it directly.
CreateBlogView *BlogTab::createView() const
{
    return qobject_cast<CreateBlogView *>(m_view);
}

BlogManagementView *BlogTab::managementView() const
{
    return qobject_cast<BlogManagementView *>(m_view);
}

// The order of the checks matters: first a failure, then a blog not yet known, then no blog, then
// a blog. Each branch keeps a view that already fits, so a repeated reading does not wipe what was
// typed.
void BlogTab::showBlog(const AsyncValue<std::optional<Blog>> &blog)
{
    // Two levels to tell apart: a null pointer means the blog has not been read, a pointer to an
    // empty optional means the account has no blog, and a filled one holds the blog.
    const std::optional<Blog> *known = blog.valueOrNull();
    // An error replaces the spinner or the create form but not the management view, whose settings
    // may hold unsaved text.
    if (blog.hasError() && !managementView()) {
        replaceView(socialErrorText(tr("Error loading blog: ") + noticeText(blog.errorPtr()), QStringLiteral("blogLoadError")));
        return;
    }
    if (!known) {
        // The spinner is for the first reading only. With a view in place, a reading without a
        // value changes nothing.
        if (!m_view)
            replaceView(socialSpinner(m_look));
        return;   // a reload keeps the view it refreshes
    }
    if (!*known) {
        // A create form already shown is kept, with the title and description typed into it.
        if (!createView())
            replaceView(new CreateBlogView(m_container));
        return;
    }
    // The settings keep what the author typed when the blog is read again.
    if (BlogManagementView *shown = managementView(); shown && shown->blog().id == (*known)->id)
        return;
    // Reached when another kind of view is shown, or settings of a blog with another id.
    replaceView(new BlogManagementView(m_container, **known));
}

void BlogTab::replaceView(QWidget *view)
{
    if (m_view) {
        // deleteLater works only once control is back in the event loop. Hidden until then, the
        // old view takes no room in the layout beside the new one.
        m_view->hide();
        m_view->deleteLater();   // a button of the old view may be the one that asked
    }
    m_view = view;
    view->setParent(this);
    m_column->addWidget(view);
    // A widget that is given a parent becomes hidden, and one added to a visible parent stays so
    // until it is shown.
    view->show();
}

// ---- the create view

CreateBlogView::CreateBlogView(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_title(lineField(QStringLiteral("blogTitleField"), tr("e.g. Jane's Writing Corner"))),
      m_description(twoLineField(QStringLiteral("blogDescriptionField"), tr("What's your blog about?")))
{
    setObjectName(QStringLiteral("createBlogView"));
    const SocialLook look = SocialLook::of(container);
    auto *outer = new QVBoxLayout(this);
    outer->addStretch(1);
    auto *card = new QWidget(this);
    card->setObjectName(QStringLiteral("createBlogCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setFixedWidth(kCreateCardWidth);
    // The card's own rule is bound to its object name, while the field rules added after it apply
    // to the fields inside.
    card->setStyleSheet(QStringLiteral("QWidget#createBlogCard { background: white; border: 1px solid %1; border-radius: 16px; }")
                            .arg(cssColor(look.rule))
                        + fieldStyle(look));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(32, 28, 32, 28);
    column->setSpacing(12);
    auto *icon = new QLabel(card);
    icon->setPixmap(common::Icon("rss_feed", look.primary, 48).pixmap());
    column->addWidget(icon, 0, Qt::AlignHCenter);
    QLabel *heading = socialText(tr("Start your blog"), 22, look.ink, QFont::Bold, card);
    QFont display = heading->font();
    display.setFamily(QStringLiteral("Plus Jakarta Sans"));
    heading->setFont(display);
    column->addWidget(heading, 0, Qt::AlignHCenter);
    QLabel *line = socialText(tr("Share your writing journey, tips, and stories with the Brevadine community."), 13, look.muted,
                              QFont::Normal, card);
    line->setWordWrap(true);
    line->setAlignment(Qt::AlignCenter);
    column->addWidget(line);
    column->addWidget(labelled(look, tr("Blog Title"), m_title));
    column->addWidget(labelled(look, tr("Description (optional)"), m_description));
    m_createButton = new SpinnerButton(tr("Create Blog"), Qt::white, card);
    m_createButton->setObjectName(QStringLiteral("createBlogButton"));
    m_createButton->setStyleSheet(filledButtonStyle(look));
    connect(m_createButton, &QPushButton::clicked, this, [this] { create(); });
    // Enter in the title field goes round the button, so disabling the button is not enough to
    // stop a second request; create checks m_creating itself.
    connect(m_title, &QLineEdit::returnPressed, this, [this] { create(); });
    column->addWidget(m_createButton);
    // Centred between stretches rather than by alignment: an aligned item is asked its height for
    // the whole view's width, where the wrapped line takes fewer lines than on the card, and the
    // description field came out cut at its bottom.
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(card);
    row->addStretch(1);
    outer->addLayout(row);
    // Twice the stretch above the card, so the card sits higher than the middle: of 300 spare
    // pixels, 100 go above and 200 below.
    outer->addStretch(2);
}

// Keeps the flag, the button and its busy mark in step; create sets and clears them only through
// here.
void CreateBlogView::setCreating(bool creating)
{
    m_creating = creating;
    m_createButton->setEnabled(!creating);
    m_createButton->setBusy(creating);
}

QCoro::Task<> CreateBlogView::create()
{
    // Trimmed before the check, so a title of blanks counts as empty and nothing is sent.
    const QString title = m_title->text().trimmed();
    if (title.isEmpty() || m_creating)
        co_return;
    const QString description = m_description->toPlainText().trimmed();
    // The view may be replaced or closed during a wait, so self is tested before members are used
    // again.
    QPointer self(this);
    setCreating(true);
    try {
        // The author's id is needed for the blog; when nobody is signed in this throws, and the
        // catch below shows it.
        const Uuid authorId = co_await signedInAuthorId(m_container);
        if (!self)
            co_return;
        const std::optional<QString> sent = description.isEmpty() ? std::nullopt : std::optional(description);
        // A success does not switch the view here. BlogTab does that when myBlogProvider reports
        // the new blog.
        co_await BlogActions::createBlog(m_container, authorId, title, sent);
    } catch (...) {
        if (self)
            showFailureNotice(this, tr("Could not create blog: ") + noticeText(std::current_exception()));
    }
    // Runs after success and after failure, so the form can be used again if it is still there.
    if (self)
        setCreating(false);
}

// ---- the management view

BlogManagementView::BlogManagementView(ProviderContainer &container, Blog blog, QWidget *parent)
    : QWidget(parent), m_container(container), m_look(SocialLook::of(container)), m_blog(std::move(blog)),
      m_host(blogSiteHost(container.read(appConfigProvider).webUrl.value_or(container.read(appConfigProvider).apiUrl))),
      m_titleField(lineField(QStringLiteral("blogTitleField"), QString())),
      m_slugField(lineField(QStringLiteral("blogSlugField"), tr("e.g. janes-corner"))),
      m_descField(twoLineField(QStringLiteral("blogDescriptionField"), tr("What's your blog about?"))),
      m_publicSwitch(new QCheckBox(tr("Public blog"))), m_publicSubtitle(new QLabel)
{
    setObjectName(QStringLiteral("blogManagementView"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("blogPage"));
    // Set on the page, so that the three settings fields get their look without a style of their
    // own.
    page->setStyleSheet(fieldStyle(m_look));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(32, 24, 32, 32);
    column->setSpacing(12);

    m_saveButton = new SpinnerButton(tr("Save Settings"), Qt::white);
    m_saveButton->setObjectName(QStringLiteral("saveSettingsButton"));
    m_saveButton->setStyleSheet(filledButtonStyle(m_look));
    connect(m_saveButton, &QPushButton::clicked, this, [this] { saveSettings(); });
    // The button was made without a parent; sectionHeader puts it into the header, which then owns
    // it.
    column->addWidget(sectionHeader(m_look, tr("Blog Settings"), m_saveButton));

    auto *card = new QWidget(page);
    card->setObjectName(QStringLiteral("blogSettingsCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("QWidget#blogSettingsCard { background: white; border: 1px solid %1; border-radius: 12px; }")
                            .arg(cssColor(m_look.rule)));
    auto *cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(20, 16, 20, 16);
    cardColumn->setSpacing(12);
    auto *firstRow = new QHBoxLayout;
    firstRow->setSpacing(16);
    firstRow->addWidget(labelled(m_look, tr("Blog Title"), m_titleField), 1);
    firstRow->addWidget(labelled(m_look, tr("URL Slug"), m_slugField), 1);
    cardColumn->addLayout(firstRow);
    cardColumn->addWidget(labelled(m_look, tr("Description"), m_descField));
    m_publicSwitch->setObjectName(QStringLiteral("publicSwitch"));
    m_publicSwitch->setParent(card);
    m_publicSwitch->setStyleSheet(QStringLiteral("QCheckBox { font-weight: 600; color: %1; }").arg(m_look.ink.name()));
    cardColumn->addWidget(m_publicSwitch);
    m_publicSubtitle->setObjectName(QStringLiteral("publicSubtitle"));
    m_publicSubtitle->setParent(card);
    m_publicSubtitle->setTextFormat(Qt::PlainText);
    m_publicSubtitle->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(cssColor(m_look.muted)));
    cardColumn->addWidget(m_publicSubtitle);
    column->addWidget(card);

    // Filled once: a later read of the blog does not overwrite what the author typed.
    m_titleField->setText(m_blog.title);
    m_slugField->setText(m_blog.slug);
    m_descField->setPlainText(m_blog.description.value_or(QString()));
    m_publicSwitch->setChecked(m_blog.isPublic);
    // Connected after the fields were filled. textChanged and toggled are also sent for changes
    // made by code, so connected earlier they would mark untouched settings as dirty.
    connect(m_titleField, &QLineEdit::textEdited, this, &BlogManagementView::markDirty);
    connect(m_slugField, &QLineEdit::textEdited, this, &BlogManagementView::markDirty);
    connect(m_descField, &QPlainTextEdit::textChanged, this, &BlogManagementView::markDirty);
    connect(m_publicSwitch, &QCheckBox::toggled, this, &BlogManagementView::markDirty);

    auto *newPostButton = new QPushButton(common::Icon("add", Qt::white, 18), tr("New Post"));
    newPostButton->setObjectName(QStringLiteral("newPostButton"));
    newPostButton->setStyleSheet(filledButtonStyle(m_look));
    connect(newPostButton, &QPushButton::clicked, this, [this] { newPost(); });
    column->addWidget(sectionHeader(m_look, tr("Posts"), newPostButton));
    // Holds the posts part of the page, which showPosts exchanges as a whole; it must exist before
    // the posts are listened to.
    m_postsColumn = new QVBoxLayout;
    m_postsColumn->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_postsColumn);
    column->addStretch(1);
    scroll->setWidget(page);
    outer->addWidget(scroll);

    // Sets the line under the switch and the state of "Save Settings" from the values just filled
    // in.
    refreshSettings();
    m_postsWatch = container.listen(myBlogPostsProvider(m_blog.id), [this](const auto *, const auto &posts) { showPosts(posts); }, true);
}

// Refreshes on each change and not just on the first, because the address under the switch follows
// the slug as it is typed.
void BlogManagementView::markDirty()
{
    m_dirty = true;
    refreshSettings();
}

// With the slug janes-corner and the switch on, the line reads "Visible at", then m_host, then
// /blog/janes-corner. The host comes from the configured web address, or from the API address when
// there is none.
void BlogManagementView::refreshSettings()
{
    // The slug as typed, spaces and all: what is saved is trimmed, what is shown is not.
    m_publicSubtitle->setText(m_publicSwitch->isChecked() ? tr("Visible at ") + m_host + QStringLiteral("/blog/") + m_slugField->text()
                                                          : tr("Only you can see this blog"));
    m_saveButton->setEnabled(m_dirty && !m_saving);
    m_saveButton->setBusy(m_saving);
}

QCoro::Task<> BlogManagementView::saveSettings()
{
    // Guards against a second run while the first one waits, and against saving settings nobody
    // changed.
    if (!m_dirty || m_saving)
        co_return;
    QPointer self(this);
    m_saving = true;
    refreshSettings();
    // The values are read before the first wait, so one save sends the fields as they stood at the
    // click.
    const QString title = m_titleField->text().trimmed();
    const QString description = m_descField->toPlainText().trimmed();
    const QString slug = m_slugField->text().trimmed();
    const bool isPublic = m_publicSwitch->isChecked();
    const Uuid blogId = m_blog.id;
    try {
        const Uuid authorId = co_await signedInAuthorId(m_container);
        if (!self)
            co_return;
        // A description left blank is sent as no value rather than as empty text.
        const std::optional<QString> sentDescription = description.isEmpty() ? std::nullopt : std::optional(description);
        const Blog saved = co_await BlogActions::updateBlog(m_container, authorId, blogId, title, sentDescription, slug, isPublic);
        if (!self)
            co_return;
        // Takes the record as the server returned it; the fields are left alone and not filled
        // from it.
        m_blog = saved;
        m_dirty = false;
    } catch (...) {
        if (!self)
            co_return;
        showFailureNotice(this, tr("Error saving: ") + noticeText(std::current_exception()));   // the edits stay, and so does "Save Settings"
    }
    // Also reached after a failure. m_dirty is still set then, so the refresh enables the button
    // for another try.
    m_saving = false;
    refreshSettings();
}

// Builds one widget for the state of the posts (error, spinner, empty text or card) and puts it in
// place of the last one. The error check comes first, so a failed reading replaces a list that was
// shown.
void BlogManagementView::showPosts(const AsyncValue<RecordList<BlogPost>> &posts)
{
    QWidget *shown = nullptr;
    if (posts.hasError()) {
        shown = socialErrorText(tr("Error loading posts: ") + noticeText(posts.errorPtr()), QStringLiteral("postsLoadError"));
    } else if (!posts.valueOrNull()) {
        if (m_posts)
            return;   // the list shown stays while it is read again
        shown = socialSpinner(m_look);
    } else if (posts.valueOrNull()->empty()) {
        QLabel *empty = socialText(tr("No posts yet. Click “New Post” to write your first one."), 13, m_look.muted);
        empty->setObjectName(QStringLiteral("noPostsText"));
        QFont italic = empty->font();
        italic.setItalic(true);
        empty->setFont(italic);
        shown = empty;
    } else {
        auto *card = new QWidget;
        card->setObjectName(QStringLiteral("postsCard"));
        card->setAttribute(Qt::WA_StyledBackground);
        card->setStyleSheet(QStringLiteral("QWidget#postsCard { background: white; border: 1px solid %1; border-radius: 12px; }")
                                .arg(cssColor(m_look.rule)));
        auto *rows = new QVBoxLayout(card);
        rows->setContentsMargins(0, 4, 0, 4);
        rows->setSpacing(0);
        // Rules go between rows and not before the first: three posts get two rules.
        bool first = true;
        for (const BlogPost &post : *posts.valueOrNull()) {
            if (!first) {
                auto *rule = new QWidget(card);
                rule->setFixedHeight(1);
                rule->setStyleSheet(QStringLiteral("background: %1;").arg(cssColor(m_look.rule)));
                rows->addWidget(rule);
            }
            first = false;
            // The rows are all built anew for each reading, so icon, badge and buttons match the
            // status just read.
            QWidget *row = postRow(post);
            row->setParent(card);
            rows->addWidget(row);
        }
        shown = card;
    }
    // Hidden at once so that the old and the new list are not both laid out while the old one
    // waits to be deleted.
    if (m_posts) {
        m_posts->hide();
        m_posts->deleteLater();   // a row's button may be the one that asked
    }
    m_posts = shown;
    m_postsColumn->addWidget(shown);
}

// Makes the row without a parent; showPosts hands it to the card. What differs between a draft and
// a published post is chosen from the one status read here.
QWidget *BlogManagementView::postRow(const BlogPost &post)
{
    const bool published = post.status == BlogPostStatus::published;
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("postRow"));
    row->setProperty("postId", post.id.toString());
    row->setProperty("postTitle", post.title);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(16, 10, 10, 10);
    line->setSpacing(12);
    auto *icon = new QLabel(row);
    icon->setPixmap(common::Icon(published ? "public" : "edit_note", published ? kVoteUp : kDraftIcon, 22).pixmap());
    line->addWidget(icon);
    auto *text = new QVBoxLayout;
    text->setSpacing(2);
    QLabel *title = socialText(post.title, 14, m_look.ink, QFont::DemiBold, row);
    title->setObjectName(QStringLiteral("postRowTitle"));
    text->addWidget(title);
    QLabel *subtitle = socialText(published && post.publishedAt ? tr("Published ") + blogPostDate(post.publishedAt->toDateTime()) : tr("Draft"),
                                  12, m_look.muted, QFont::Normal, row);
    subtitle->setObjectName(QStringLiteral("postRowSubtitle"));
    text->addWidget(subtitle);
    // The stretch lets the texts take the spare width and keeps badge and buttons at the right end
    // of the row.
    line->addLayout(text, 1);
    QLabel *badge = blogStatusBadge(row);
    showBlogStatus(badge, published);
    line->addWidget(badge, 0, Qt::AlignVCenter);
    // Icon and tip name what a click will do, not the present status: a published post offers
    // "Unpublish".
    QToolButton *toggle = rowButton(QStringLiteral("publishToggle"), published ? "unpublished" : "publish", m_look.primary,
                                    published ? tr("Unpublish") : tr("Publish"), row);
    // The lambda holds its own copy of the post, because the parameter is a reference into a list
    // that may be gone by the time of the click.
    connect(toggle, &QToolButton::clicked, this, [this, post] { togglePublish(post); });
    line->addWidget(toggle);
    QToolButton *edit = rowButton(QStringLiteral("editPost"), "edit", m_look.muted, tr("Edit"), row);
    connect(edit, &QToolButton::clicked, this, [this, post] { editPost(post); });
    line->addWidget(edit);
    QToolButton *remove = rowButton(QStringLiteral("deletePost"), "delete", kVoteDown, tr("Delete"), row);
    connect(remove, &QToolButton::clicked, this, [this, post] { deletePost(post); });
    line->addWidget(remove);
    return row;
}

// Creates the post on the server first and then opens it, since the editor's tab needs the id of a
// stored post. If the view has gone by then, the post exists but no tab is opened.
QCoro::Task<> BlogManagementView::newPost()
{
    QPointer self(this);
    // Copied before the wait, as the other actions of this view do, so the call does not read
    // m_blog later on.
    const Uuid blogId = m_blog.id;
    try {
        const std::vector<QString> noTags;
        const BlogPost made = co_await BlogActions::createPost(m_container, blogId, noTags);
        if (self)
            editPost(made);
    } catch (...) {
        if (self)
            showFailureNotice(this, tr("Could not create post: ") + noticeText(std::current_exception()));
    }
}

// Opening the tab does not bring it into view from here, so the workspace section is asked for as
// well. The tab is opened first, so it is there when the section changes.
void BlogManagementView::editPost(const BlogPost &post)
{
    m_container.read(tabHostProvider)->openTab(WorkspaceTab(WorkspaceTabKind::blogPost, post.id.toString(), post.title));
    requestedSectionProvider.notifier(m_container).set(BrevadineSection::workspace);
}

// Takes the post by value: the coroutine outlives the click, and a new reading of the posts may
// destroy the row and the lambda that held it.
QCoro::Task<> BlogManagementView::deletePost(BlogPost post)
{
    QPointer self(this);
    const Uuid blogId = m_blog.id;
    const QString title = tr("Delete Post");
    const QString message = tr("Delete “%1”? This cannot be undone.").arg(post.title);
    // The question waits without blocking, so the view can go while it is open; that counts the
    // same as a no.
    const bool yes = co_await ConfirmDeleteDialog::show(m_container, this, title, message);
    if (!self || !yes)
        co_return;
    try {
        co_await BlogActions::deletePost(m_container, blogId, post.id);
    } catch (...) {
        if (self)
            showFailureNotice(this, tr("Could not delete post: ") + noticeText(std::current_exception()));
        // After a failed delete the post still exists, so its tab must stay open.
        co_return;
    }
    // Its tab goes too: the post it would save to is gone.
    const std::shared_ptr<TabHost> tabs = m_container.read(tabHostProvider);
    // Built from the same kind, post id and title that editPost uses, to arrive at the id of the
    // tab opened there.
    const QString tabId = WorkspaceTab(WorkspaceTabKind::blogPost, post.id.toString(), post.title).id();
    if (tabs->tab(tabId))
        tabs->discardTab(tabId);
}

// Takes the post by value for the same reason as deletePost. The row is not altered here; it
// changes when the list is built from a new reading.
QCoro::Task<> BlogManagementView::togglePublish(BlogPost post)
{
    QPointer self(this);
    const Uuid blogId = m_blog.id;
    // Decided from the post as the row showed it, so the action is the one the button offered. It
    // also picks the failure text.
    const bool unpublish = post.status == BlogPostStatus::published;
    try {
        if (unpublish)
            co_await BlogActions::unpublishPost(m_container, blogId, post.id);
        else
            co_await BlogActions::publishPost(m_container, blogId, post.id);
    } catch (...) {
        if (self)
            showFailureNotice(this, (unpublish ? tr("Could not unpublish post: ") : tr("Could not publish post: "))
                                        + noticeText(std::current_exception()));
    }
}

} // namespace brevadine::app

#include "moc_blog_tab.cpp"
