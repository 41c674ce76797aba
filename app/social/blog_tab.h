// app/social/blog_tab.h: the Social section's My Blog page. An author without a blog sees the
// card that starts one; an author with one sees its settings and the list of its posts, from
// which posts are made, opened for writing in a workspace tab, published, unpublished and deleted.
// Everything goes to the server (no offline queue); failures are told at the foot of the window.
#pragma once

#include "app/providers/provider_container.h"
#include "app/social/social_widgets.h"
#include "protocol/records.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;

namespace brevadine::app {

class CreateBlogView;
class BlogManagementView;

class BlogTab : public QWidget
{
    Q_OBJECT
public:
    explicit BlogTab(ProviderContainer &container, QWidget *parent = nullptr);
    [[nodiscard]] CreateBlogView *createView() const;
    [[nodiscard]] BlogManagementView *managementView() const;

private:
    void showBlog(const AsyncValue<std::optional<protocol::Blog>> &blog);
    void replaceView(QWidget *view);

    ProviderContainer &m_container;
    SocialLook m_look;
    QVBoxLayout *m_column;
    QWidget *m_view = nullptr;
    Subscription m_blogWatch;
};

class CreateBlogView : public QWidget
{
    Q_OBJECT
public:
    explicit CreateBlogView(ProviderContainer &container, QWidget *parent = nullptr);
    QCoro::Task<> create();   // runs on by itself
    [[nodiscard]] bool isCreating() const { return m_creating; }

private:
    void setCreating(bool creating);

    ProviderContainer &m_container;
    QLineEdit *m_title;
    QPlainTextEdit *m_description;
    SpinnerButton *m_createButton;
    bool m_creating = false;
};

class BlogManagementView : public QWidget
{
    Q_OBJECT
public:
    BlogManagementView(ProviderContainer &container, protocol::Blog blog, QWidget *parent = nullptr);
    [[nodiscard]] const protocol::Blog &blog() const { return m_blog; }
    [[nodiscard]] bool isDirty() const { return m_dirty; }
    [[nodiscard]] bool isSaving() const { return m_saving; }

    QCoro::Task<> saveSettings();
    QCoro::Task<> newPost();
    void editPost(const protocol::BlogPost &post);
    QCoro::Task<> deletePost(protocol::BlogPost post);
    QCoro::Task<> togglePublish(protocol::BlogPost post);

private:
    void markDirty();
    void refreshSettings();
    void showPosts(const AsyncValue<protocol::RecordList<protocol::BlogPost>> &posts);
    QWidget *postRow(const protocol::BlogPost &post);

    ProviderContainer &m_container;
    SocialLook m_look;
    protocol::Blog m_blog;
    QString m_host;
    QLineEdit *m_titleField;
    QLineEdit *m_slugField;
    QPlainTextEdit *m_descField;
    QCheckBox *m_publicSwitch;
    QLabel *m_publicSubtitle;
    SpinnerButton *m_saveButton;
    QVBoxLayout *m_postsColumn;
    QWidget *m_posts = nullptr;
    bool m_dirty = false;
    bool m_saving = false;
    Subscription m_postsWatch;
};

} // namespace brevadine::app
