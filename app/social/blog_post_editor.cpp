// app/social/blog_post_editor.cpp
#include "app/social/blog_post_editor.h"

#include "app/components/editor_providers.h"
#include "app/components/serial_saves.h"
#include "app/dialogs/dialog_style.h"
#include "app/social/blog_post_body.h"
#include "app/social/social_widgets.h"
#include "app/spell_check/spell_checked_rich_editor.h"
#include "app/state/community_state.h"
#include "app/state/tab_host.h"
#include "app/theme/brevadine_colors.h"
#include "app/world/world_node_tag_editor.h"
#include "common/icons/icon.h"
#include "protocol/client/notice_text.h"
#include "richtext/toolbar/config/toolbar_presets.h"
#include "richtext/toolbar/simple_toolbar.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace brevadine::app {

using namespace protocol;

namespace {

// Loads one blog post into a form of title, excerpt, tags and rich text, and writes it back when
// asked. loadPost finds the post through the providers and showPost fills the form; from then on
// each change raises m_edits and sets m_dirty. save copies the form's values into a job for
// m_saves, writePost carries it out, and onSaved compares edit counts to decide whether the form
// is clean again. togglePublish saves a dirty form first and goes on only if that save landed.
// Coroutines outlive clicks and perhaps the widget, so they hold a QPointer and test it after a
// wait before touching members.
constexpr int kContentBoxHeight = 480;

// A save outlives its editor: only the editor's own saves report back, and only while it is there.
QCoro::Task<> writePost(ProviderContainer *container, Uuid postId, QString title, QString body, std::vector<QString> tags,
                        std::optional<QString> excerpt, std::function<void(const std::optional<QString> &)> landed)
{
    // Stays empty on success, so landed learns the outcome from this one value. An account without
    // a blog is reported the same way as a thrown failure.
    std::optional<QString> error;
    try {
        // The blog is looked up when the job runs, not when it was submitted; the post id comes
        // from the caller.
        const std::optional<Blog> blog = co_await futureOf(*container, myBlogProvider);
        if (!blog)
            error = QObject::tr("This account has no blog.");
        else
            co_await BlogActions::updatePost(*container, blog->id, postId, title, body, tags, excerpt);
    } catch (...) {
        // The exception ends here as text, so landed is called after a failure as well.
        // BlogPostEditor::save counts on that: its running count goes down only through landed.
        error = noticeText(std::current_exception());
    }
    // The destructor passes an empty function, because by then there is no editor left to tell.
    if (landed)
        landed(error);
}

} // namespace

BlogPostEditor::BlogPostEditor(ProviderContainer &container, TabHost *workspace, Uuid postId, QString tabId,
                               QWidget *parent)
    : QWidget(parent), m_container(container), m_workspace(workspace), m_postId(postId), m_tabId(std::move(tabId)),
      m_controller(std::make_unique<richtext::RichController>(std::make_shared<richtext::Document>(),
                                                              container.read(editorClipboardProvider))),
      m_saves(std::make_shared<SerialSaves>()), m_pages(new QStackedWidget(this)), m_loadError(new QLabel)
{
    setObjectName(QStringLiteral("blogPostEditor"));
    // A QWidget subclass does not paint a style sheet background by itself; with this attribute it
    // does. The object name in the selector keeps the colour off the child widgets.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#blogPostEditor { background: #F7F7FC; }"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    const SocialLook look = SocialLook::of(container);
    // The order of the pages matters: the spinner is page 0 and the editor page 1, which showPost
    // selects by that number. The spinner stays in front until a post is found or the first load
    // fails.
    m_pages->addWidget(socialSpinner(look));
    m_pages->addWidget(buildEditor());
    m_loadError = socialErrorText(QString(), QStringLiteral("postLoadError"));
    m_pages->addWidget(m_loadError);
    column->addWidget(m_pages);

    // Every change of text, formatting or selection counts as an edit, as the caret placed in
    // the body does.
    m_listener = m_controller->addListener([this] {
        // showPost swaps the document with m_loading set, so a call that comes from the swap is
        // not taken for the author's typing.
        if (m_loading)
            return;
        // Counted even when the editor is dirty already, since onSaved needs to know whether
        // anything changed after a save was taken.
        ++m_edits;
        markDirty();
    });
    if (m_workspace)
        m_workspace->registerDirtyAware(m_tabId, this);
    // Needs the badge and both buttons, so it can run only after buildEditor has made them.
    refreshControls();
    // The editor is the timer's context object, so if it is destroyed before the timer fires, the
    // load does not start.
    QTimer::singleShot(0, this, [this] { loadPost(); });   // after the first frame
}

// The order here matters: the unsaved values are read while the fields still exist, then the
// listener is removed, then the views are deleted. The job gets copies of the values and no
// pointer to the editor, so it can run after the editor is gone. It does hold the container by
// plain pointer, so the container has to outlive it.
BlogPostEditor::~BlogPostEditor()
{
    if (m_workspace)
        m_workspace->unregisterDirtyAware(m_tabId, this);
    // A close asked first; a view that goes otherwise (another project's workspace) still saves.
    if (hasUnsavedChanges())
        m_saves->submit([container = &m_container, postId = m_postId, title = m_title->text(),
                         body = storedBlogPostBody(m_controller->document()), tags = std::vector<QString>(m_tags.begin(), m_tags.end()),
                         excerpt = m_excerpt->toPlainText().trimmed()]() {
            return writePost(container, postId, title, body, tags, excerpt.isEmpty() ? std::nullopt : std::optional(excerpt), {});
        });
    // The listener captured this, so it must not be called once the editor is being taken down.
    m_controller->removeListener(m_listener);
    delete m_body;   // the views go before the controller they hold
    m_body = nullptr;
    // Members are destroyed after this body but before the QWidget base deletes its children. A
    // toolbar left to the base would therefore outlive m_controller, whose raw pointer it was
    // given.
    const QList<richtext::RichSimpleToolbar *> toolbars = findChildren<richtext::RichSimpleToolbar *>();
    qDeleteAll(toolbars);
}

// Makes the widgets that showPost, save and refreshControls use, so it has to run before any of
// them. It returns the page without a parent; m_pages takes ownership when the constructor adds
// it.
QWidget *BlogPostEditor::buildEditor()
{
    const SocialLook look = SocialLook::of(m_container);
    const BrevadineColors colors = m_container.read(brevadineColorsProvider);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("blogPostPage"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("blogPostContent"));
    page->setAttribute(Qt::WA_StyledBackground);
    page->setStyleSheet(QStringLiteral("QWidget#blogPostContent { background: #F7F7FC; }"));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(32, 24, 32, 32);
    column->setSpacing(10);

    // The header: tile, caption over the title, badge, publish toggle, "Save".
    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    auto *tile = new QLabel(page);
    tile->setFixedSize(44, 44);
    tile->setAlignment(Qt::AlignCenter);
    tile->setPixmap(common::Icon("rss_feed", look.primary, 24).pixmap());
    tile->setStyleSheet(QStringLiteral("background: %1; border-radius: 10px;").arg(cssColor(withOpacity(look.primary, 0.12))));
    header->addWidget(tile);
    auto *titleColumn = new QVBoxLayout;
    titleColumn->setSpacing(0);
    QLabel *caption = socialText(tr("BLOG POST"), 10, look.muted, QFont::Bold, page);
    QFont spaced = caption->font();
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 1.4);
    caption->setFont(spaced);
    titleColumn->addWidget(caption);
    m_title = new QLineEdit(page);
    m_title->setObjectName(QStringLiteral("postTitleField"));
    m_title->setPlaceholderText(tr("Post title…"));
    m_title->setFrame(false);
    QFont display = m_title->font();
    display.setFamily(QStringLiteral("Plus Jakarta Sans"));
    display.setPixelSize(24);
    display.setWeight(QFont::Bold);
    m_title->setFont(display);
    m_title->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; color: %1; }").arg(look.ink.name()));
    // textEdited is sent for typing but not for setText, so filling the title in showPost does not
    // count as an edit and no m_loading check is needed here.
    connect(m_title, &QLineEdit::textEdited, this, [this] {
        ++m_edits;
        markDirty();
    });
    titleColumn->addWidget(m_title);
    header->addLayout(titleColumn, 1);
    m_badge = blogStatusBadge(page);
    header->addWidget(m_badge);
    m_publishButton = new SpinnerButton(tr("Publish"), look.primary, page);
    m_publishButton->setObjectName(QStringLiteral("publishButton"));
    m_publishButton->setMinimumWidth(100);
    m_publishButton->setStyleSheet(QStringLiteral("QPushButton { background: white; color: %1; border: 1px solid %1; border-radius: 8px;"
                                                  " padding: 7px 16px; font-weight: 600; }"
                                                  " QPushButton:disabled { color: %2; border-color: %2; }"
                                                  " QPushButton:focus { background: %3; }")
                                       .arg(look.primary.name(), cssColor(look.muted), cssColor(withOpacity(look.primary, 0.08))));
    connect(m_publishButton, &QPushButton::clicked, this, [this] { togglePublish(); });
    header->addWidget(m_publishButton);
    m_saveButton = new SpinnerButton(tr("Save"), Qt::white, page);
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    m_saveButton->setMinimumWidth(84);
    m_saveButton->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 8px;"
                                               " padding: 8px 18px; font-weight: 700; }"
                                               " QPushButton:disabled { background: %2; color: white; }"
                                               " QPushButton:focus { border: 2px solid %3; }")
                                    .arg(look.primary.name(), cssColor(withOpacity(look.primary, 0.38)), look.ink.name()));
    connect(m_saveButton, &QPushButton::clicked, this, &BlogPostEditor::save);
    header->addWidget(m_saveButton);
    column->addLayout(header);

    column->addWidget(socialSectionLabel(look, tr("Excerpt")));
    m_excerpt = new QPlainTextEdit(page);
    m_excerpt->setObjectName(QStringLiteral("excerptField"));
    m_excerpt->setPlaceholderText(tr("Short preview shown in blog listings…"));
    // Tab moves the focus to the next field instead of putting a tab character into the excerpt.
    m_excerpt->setTabChangesFocus(true);
    const int lineHeight = m_excerpt->fontMetrics().lineSpacing();
    // With a line spacing of 16 pixels this gives 2 * 16 + 22 = 54; the 22 leaves room for
    // padding, border and the document's own margin.
    m_excerpt->setFixedHeight(2 * lineHeight + 22);   // two lines
    m_excerpt->setStyleSheet(QStringLiteral("QPlainTextEdit { background: white; border: 1px solid %1; border-radius: 8px; padding: 4px 6px; }"
                                            " QPlainTextEdit:focus { border-color: %2; }")
                                 .arg(cssColor(look.rule), look.primary.name()));
    // Unlike textEdited, textChanged is also sent when setPlainText fills the field, hence the
    // m_loading check.
    connect(m_excerpt, &QPlainTextEdit::textChanged, this, [this] {
        if (m_loading)
            return;
        ++m_edits;
        markDirty();
    });
    column->addWidget(m_excerpt);

    column->addWidget(socialSectionLabel(look, tr("Tags")));
    // The tag editor reports the whole new list. It is kept in m_tags, which save reads, and
    // handed back to the editor so that both hold the same tags.
    m_tagEditor = new WorldNodeTagEditor(m_tags, [this](const QStringList &tags) {
        m_tags = tags;
        m_tagEditor->setTags(tags);
        ++m_edits;
        markDirty();
    }, look.primary, page);
    column->addWidget(m_tagEditor);

    column->addWidget(socialSectionLabel(look, tr("Content")));
    auto *box = new QFrame(page);
    box->setObjectName(QStringLiteral("postContentBox"));
    // The box keeps this height however long the post is, so the page does not grow with the text.
    box->setFixedHeight(kContentBoxHeight);
    box->setStyleSheet(QStringLiteral("QFrame#postContentBox { background: white; border: 1px solid %1; border-radius: 8px; }")
                           .arg(cssColor(look.rule)));
    auto *boxColumn = new QVBoxLayout(box);
    boxColumn->setContentsMargins(1, 1, 1, 1);
    boxColumn->setSpacing(0);
    const richtext::ToolbarInk ink{QColor::fromRgba(colors.softInk), QColor::fromRgba(colors.inkBlack)};
    auto *toolbar = new richtext::RichSimpleToolbar(m_controller.get(),
                                                    inkedToolbar(richtext::ToolbarPreset::BlogPost, ink, Qt::white), box);
    toolbar->setObjectName(QStringLiteral("postToolbar"));
    boxColumn->addWidget(toolbar);
    auto *rule = new QFrame(box);
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(cssColor(look.rule)));
    boxColumn->addWidget(rule);
    // Toolbar and body are given the same controller, so a format chosen in the one applies to the
    // document shown in the other.
    m_body = new SpellCheckedRichEditor(m_container, *m_controller, richtext::RichEditorConfig(), nullptr, box);
    m_body->setObjectName(QStringLiteral("postBody"));
    auto *bodyRow = new QVBoxLayout;
    bodyRow->setContentsMargins(14, 10, 14, 10);
    bodyRow->addWidget(m_body);
    // The stretch gives the body all the height that the toolbar and the rule leave over.
    boxColumn->addLayout(bodyRow, 1);
    column->addWidget(box);
    column->addStretch(1);
    scroll->setWidget(page);
    return scroll;
}

void BlogPostEditor::setPostId(const Uuid &postId)
{
    if (postId == m_postId)
        return;
    // Set before loadPost, which copies it as the post it wants. A load still under way for the
    // earlier post then finds that the ids differ and shows nothing.
    m_postId = postId;
    loadPost();   // runs on by itself; the post before stays on screen until this one is found
}

QCoro::Task<> BlogPostEditor::loadPost()
{
    // The tab may close during either wait. self turns null then, and the coroutine ends without
    // touching a member.
    QPointer self(this);
    const Uuid wanted = m_postId;
    std::optional<BlogPost> found;
    try {
        const std::optional<Blog> blog = co_await futureOf(m_container, myBlogProvider);
        if (!self || !blog)
            co_return;   // no blog: the progress indicator stays
        const RecordList<BlogPost> posts = co_await futureOf(m_container, myBlogPostsProvider(blog->id));
        if (!self)
            co_return;
        for (const BlogPost &post : posts)
            if (post.id == wanted) {
                // Copied out, so that the post shown does not depend on the list it was found in.
                found = post;
                break;
            }
    } catch (...) {
        // The error page is only for an editor that has shown no post yet. When a later switch
        // fails, the post already on screen stays.
        if (self && !m_post) {
            m_loadError->setText(tr("Error: ") + noticeText(std::current_exception()));
            m_pages->setCurrentWidget(m_loadError);
        }
        co_return;
    }
    // If the editor was switched from post A to post B while A was loading, A's load ends here and
    // B's own load fills the form.
    if (!found || wanted != m_postId)
        co_return;   // a post the blog does not list: the progress indicator stays
    showPost(*found);
}

void BlogPostEditor::showPost(const BlogPost &post)
{
    // Set until the form is filled, because the excerpt's textChanged and the controller's
    // listener may fire for these assignments. The flag starts out true, so nothing counts as an
    // edit before the first post either.
    m_loading = true;
    m_post = post;
    m_title->setText(post.title);
    m_excerpt->setPlainText(post.excerpt.value_or(QString()));
    // Set before the tag editor is filled, as m_tags is the list that save sends.
    m_tags = QStringList(post.tags.begin(), post.tags.end());
    m_tagEditor->setTags(m_tags);
    m_controller->setDocument(std::make_shared<richtext::Document>(readBlogPostBody(post.body)));
    m_loading = false;
    m_dirty = false;
    m_discarded = false;
    m_pages->setCurrentIndex(1);
    showTitleOnTab(post.title);
    refreshControls();
}

void BlogPostEditor::markDirty()
{
    // Later edits stop here, so the controls are refreshed when the state changes and not on each
    // keystroke.
    if (m_loading || m_dirty)
        return;
    m_dirty = true;
    m_discarded = false;
    refreshControls();
}

// A count rather than a flag, because saves can overlap: flushPendingSaves and togglePublish call
// save without asking whether one is running. With two under way, the first to land leaves 1 and
// the button stays busy.
bool BlogPostEditor::isSaving() const
{
    return m_savesRunning > 0;
}

// Without a loaded post there is nothing to save; writing then would put empty fields over the
// stored post.
bool BlogPostEditor::hasUnsavedChanges() const
{
    return m_post && m_dirty && !m_discarded;
}

void BlogPostEditor::flushPendingSaves()
{
    if (hasUnsavedChanges())
        save();
}

QCoro::Task<> BlogPostEditor::savesLanded()
{
    return SerialSaves::settled(m_saves);
}

// Leaves the text and m_dirty as they are. It makes hasUnsavedChanges false, so the destructor
// submits nothing; showPost clears the flag again.
void BlogPostEditor::discardUnsavedChanges()
{
    m_discarded = true;
}

void BlogPostEditor::save()
{
    if (!m_post)
        return;
    // Taken together with the values below, so that it names exactly the state being saved.
    const quint64 edits = m_edits;
    const QString excerpt = m_excerpt->toPlainText().trimmed();
    // Paired with the decrement in onSaved, which writePost reaches on success and on failure
    // through landed.
    ++m_savesRunning;
    refreshControls();
    const QPointer<BlogPostEditor> self(this);
    std::function<void(const std::optional<QString> &)> landed = [self, edits, title = m_title->text()](const std::optional<QString> &error) {
        if (self)
            self->onSaved(error, edits, title);
    };
    // Everything is captured by value now, so typing while the job waits its turn does not alter
    // what it sends. An excerpt of blanks alone was trimmed to nothing and goes out as none.
    m_saves->submit([container = &m_container, postId = m_postId, title = m_title->text(),
                     body = storedBlogPostBody(m_controller->document()), tags = std::vector<QString>(m_tags.begin(), m_tags.end()),
                     excerpt = excerpt.isEmpty() ? std::nullopt : std::optional(excerpt), landed]() {
        return writePost(container, postId, title, body, tags, excerpt, landed);
    });
}

void BlogPostEditor::onSaved(const std::optional<QString> &error, quint64 edits, const QString &title)
{
    --m_savesRunning;
    // Kept for togglePublish, which has no other way to learn how the save it waited for ended.
    m_lastSaveFailed = error.has_value();
    if (error) {
        showFailureNotice(this, tr("Could not save post: ") + *error);   // dirty stays: nothing typed is dropped
    } else {
        // Saved at count 7 and landed at 7, the form is clean. One more change in between makes it
        // 8, the counts differ, and "Save" can be pressed again.
        if (edits == m_edits)
            m_dirty = false;   // typed on meanwhile: still dirty
        showTitleOnTab(title);
    }
    refreshControls();
}

// The tab names the post as the server holds it.
void BlogPostEditor::showTitleOnTab(const QString &title)
{
    // A title of blanks alone is shown as "Untitled Post". m_workspace is null when no host was
    // given or the host has been destroyed.
    if (m_workspace)
        m_workspace->updateTabTitle(m_tabId, title.trimmed().isEmpty() ? tr("Untitled Post") : title.trimmed());
}

QCoro::Task<> BlogPostEditor::togglePublish()
{
    if (!m_post || m_toggling)
        co_return;
    QPointer self(this);
    if (m_dirty) {
        save();
        // The local copy keeps the save queue alive during the wait, even if the editor and its
        // own m_saves go first.
        const std::shared_ptr<SerialSaves> saves = m_saves;
        co_await SerialSaves::settled(saves);
        if (!self || m_lastSaveFailed)
            co_return;   // told by the save; nothing is toggled
    }
    m_toggling = true;
    refreshControls();
    // Fixed before the call, because m_post is replaced when it returns and the failure text must
    // still name the action that was tried.
    const bool unpublish = m_post->status == BlogPostStatus::published;
    const Uuid postId = m_post->id;
    try {
        const std::optional<Blog> blog = co_await futureOf(m_container, myBlogProvider);
        if (!self)
            co_return;
        if (blog) {
            BlogPost changed;
            if (unpublish)
                changed = co_await BlogActions::unpublishPost(m_container, blog->id, postId);
            else
                changed = co_await BlogActions::publishPost(m_container, blog->id, postId);
            if (!self)
                co_return;
            // Takes over the status the server answered with. The fields are not filled again, so
            // text typed during the call stays.
            m_post = changed;
        }
    } catch (...) {
        if (!self)
            co_return;
        showFailureNotice(this, (unpublish ? tr("Could not unpublish post: ") : tr("Could not publish post: "))
                                    + noticeText(std::current_exception()));
    }
    // Reached after success, after a failure and when there is no blog, so the button is freed in
    // each case where the editor still exists.
    m_toggling = false;
    refreshControls();
}

// Works out badge and buttons from the state alone, so it can be called after any change. With no
// post loaded, the badge shows unpublished and "Publish" is disabled.
void BlogPostEditor::refreshControls()
{
    const bool published = m_post && m_post->status == BlogPostStatus::published;
    showBlogStatus(m_badge, published);
    m_publishButton->setLabel(published ? tr("Unpublish") : tr("Publish"));
    m_publishButton->setEnabled(m_post && !m_toggling);
    m_publishButton->setBusy(m_toggling);
    m_saveButton->setEnabled(m_dirty && !isSaving());
    m_saveButton->setBusy(isSaving());
}

} // namespace brevadine::app

#include "moc_blog_post_editor.cpp"
