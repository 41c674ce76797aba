// app/state/community_state.h: the directory of public authors with its search, the author's
// favourites, and the author's blog with its posts and the actions that write them. Online only.
#pragma once

#include "app/providers/providers.h"
#include "protocol/records.h"

#include <QCoroTask>

#include <optional>
#include <vector>

namespace brevadine::app {

using AuthorProfileList = protocol::RecordList<protocol::AuthorProfile>;

// The directory's search outlives the directory's rebuilds, which make a new notifier each time.
struct AuthorSearch
{
    QString query;
    std::optional<QString> genre;
};
class AuthorSearchNotifier final : public Notifier<AuthorSearch>
{
public:
    State build() override { return {}; }
    void set(AuthorSearch search) { setState(std::move(search)); }
};
extern const NotifierProvider<AuthorSearchNotifier> authorSearchProvider;

class PublicAuthorsNotifier final : public Notifier<AsyncValue<AuthorProfileList>>
{
public:
    State build() override;
    // Kept as given; an empty query or genre is sent as none. The directory reloads (as a new
    // notifier: a caller holding this one lets go of it).
    void search(const QString &query, const std::optional<QString> &genre);

private:
    QCoro::Task<> load(common::LifetimeToken alive, AuthorSearch search);
};
extern const NotifierProvider<PublicAuthorsNotifier> publicAuthorsProvider;

class MyFavoritesNotifier final : public Notifier<AsyncValue<AuthorProfileList>>
{
public:
    State build() override;
    // Unfavourites an author of the loaded list, else favourites; then reloads.
    QCoro::Task<> toggle(protocol::Uuid authorId);

private:
    QCoro::Task<> load(common::LifetimeToken alive);
};
extern const NotifierProvider<MyFavoritesNotifier> myFavoritesProvider;

extern const FutureProvider<std::optional<protocol::Blog>> myBlogProvider;
extern const Family<FutureProvider<protocol::RecordList<protocol::BlogPost>>, protocol::Uuid> myBlogPostsProvider;

// Each refreshes what it changed once the server has answered; the blog id names the posts to refresh.
class BlogActions
{
public:
    static QCoro::Task<protocol::Blog> createBlog(ProviderContainer &container, protocol::Uuid authorId, QString title,
                                                  std::optional<QString> description);
    static QCoro::Task<protocol::Blog> updateBlog(ProviderContainer &container, protocol::Uuid authorId, protocol::Uuid blogId,
                                                  QString title, std::optional<QString> description, QString slug, bool isPublic);
    static QCoro::Task<protocol::BlogPost> createPost(ProviderContainer &container, protocol::Uuid blogId, std::vector<QString> tags);
    static QCoro::Task<protocol::BlogPost> updatePost(ProviderContainer &container, protocol::Uuid blogId, protocol::Uuid postId,
                                                      QString title, QString body, std::vector<QString> tags, std::optional<QString> excerpt);
    static QCoro::Task<protocol::BlogPost> publishPost(ProviderContainer &container, protocol::Uuid blogId, protocol::Uuid postId);
    static QCoro::Task<protocol::BlogPost> unpublishPost(ProviderContainer &container, protocol::Uuid blogId, protocol::Uuid postId);
    static QCoro::Task<> deletePost(ProviderContainer &container, protocol::Uuid blogId, protocol::Uuid postId);
};

} // namespace brevadine::app
