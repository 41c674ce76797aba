// server/account/blog_methods.cpp: an author's one blog and its posts. Only the blog's author
// reaches them here; a blog's slug is unique among all blogs.
#include "server/account/account_methods.h"

#include "protocol/methods.h"
#include "server/dispatch/dispatcher.h"
#include "server/storage/record_store.h"
#include "server/manuscript/access.h"

#include <QRegularExpression>

#include <algorithm>

namespace brevadine::server {

using namespace protocol;
namespace blog = protocol::methods::blog;

namespace {

// Lets an author make and change their one blog and write, publish and delete its posts. A request
// is checked against the session first; then the handler changes a copy of the record and puts it
// back with a place built anew from its owner, parent and title. A post is reached through its
// blog, since the blog gives the owner under which the post is stored. Blog slugs are chosen
// against all stored blogs, so the choice and the write follow a claim on "blogs".
constexpr qint64 kPageSize = 20;

// Lower-cases the text and turns each run of other characters into one hyphen, then trims the
// ends: "  Hello, World!" gives "hello-world". Letters outside a to z count as separators, so
// "Café Noir" gives "caf-noir".
QString slugOf(const QString &text)
{
    static const QRegularExpression notWord(QStringLiteral("[^a-z0-9]+"));
    QString slug = text.toLower().replace(notWord, QStringLiteral("-"));
    while (slug.startsWith(u'-'))
        slug.remove(0, 1);
    while (slug.endsWith(u'-'))
        slug.chop(1);
    // A text without a single usable character, such as "!!!", would leave an empty slug; it
    // becomes "blog" instead.
    return slug.isEmpty() ? QStringLiteral("blog") : slug.left(80);
}

// The wanted slug, or it with the first free number after it.
QString freeSlug(const RecordStore &records, const QString &wanted, const Uuid &blogId)
{
    // The blogs are read once and the loop below tests against that list. Callers claim "blogs"
    // before the call and put the blog after it.
    const std::vector<Blog> blogs = records.ofClass<Blog>();
    const auto taken = [&](const QString &slug) {
        // The blog's own record does not count as taken, or saving a blog with its slug unchanged
        // would turn "my-blog" into "my-blog-2".
        return std::ranges::any_of(blogs, [&](const Blog &other) { return other.id != blogId && other.slug == slug; });
    };
    const QString base = slugOf(wanted);
    QString slug = base;
    // With "my-blog" and "my-blog-2" both taken, the result is "my-blog-3".
    for (int n = 2; taken(slug); ++n)
        slug = base + u'-' + QString::number(n);
    return slug;
}

// An argument declared with a null default: a text or nothing.
std::optional<QString> textOrNone(const Json &value)
{
    // Null means nothing was given, while an empty text stays a text; createBlog therefore tests
    // for emptiness itself.
    if (value.is_null())
        return std::nullopt;
    if (!value.is_string())
        throw CallFailure::badRequest(QStringLiteral("Expected a text"));
    return protocol::toQString(value);
}

// Asks for the right to write even where the caller only reads, as getMyPosts does.
Blog requireOwnBlog(const RecordStore &records, const CallContext &call, const Uuid &blogId)
{
    return requireRecord<Blog>(records, call, blogId, Act::Write);
}

// The parent is what getMyPosts lists by. The title is copied in as search text, so a post must be
// put with a fresh place after its title changes.
RecordPlace postPlace(const Blog &owner, const BlogPost &post)
{
    return RecordPlace{.ownerId = owner.authorId, .parentId = owner.id, .searchText = post.title};
}

// The post and its blog, checked against the session.
std::pair<BlogPost, Blog> requireOwnPost(const RecordStore &records, const CallContext &call, const Uuid &postId)
{
    // The post is read first because only it tells which blog to check. The blog is returned too,
    // as postPlace needs it.
    BlogPost post = requireRecord<BlogPost>(records, call, postId, Act::Write);
    return {post, requireOwnBlog(records, call, post.blogId)};
}

} // namespace

// The handlers hold the store by reference, so it must outlive them.
void addBlogMethods(Dispatcher &dispatcher, RecordStore &records)
{
    dispatcher.on<blog::getMyBlog>([&](CallContext &call, const blog::getMyBlog::Args &args) {
        call.requireAuthor(args.authorId);
        const std::vector<Blog> blogs = records.ofOwner<Blog>(args.authorId);
        // Having no blog yet is a normal answer, not a failure.
        return blogs.empty() ? std::optional<Blog>() : std::optional(blogs.front());
    });

    dispatcher.on<blog::createBlog>([&](CallContext &call, const blog::createBlog::Args &args) {
        call.requireAuthor(args.authorId);
        // The slugs of every author's blogs, and this author's one blog, checked below.
        records.claim(QStringLiteral("blogs"));
        if (!records.ofOwner<Blog>(args.authorId).empty())
            throw CallFailure::badRequest(QStringLiteral("This author has a blog already"));
        Blog made{.authorId = args.authorId, .title = args.title, .description = args.description,
                  .createdAt = call.now(), .updatedAt = call.now()};
        const std::optional<QString> slug = textOrNone(args.slug);
        // An empty slug counts like a missing one: both fall back to the title.
        made.slug = freeSlug(records, slug && !slug->isEmpty() ? *slug : args.title, made.id);
        records.put(made, RecordPlace{.ownerId = args.authorId, .searchText = made.title});
        return made;
    });

    dispatcher.on<blog::updateBlog>([&](CallContext &call, const blog::updateBlog::Args &args) {
        call.requireAuthor(args.authorId);
        Blog changed = requireOwnBlog(records, call, args.blogId);
        // The right to write is not enough here: the blog must also belong to the author the
        // request names.
        if (changed.authorId != args.authorId)
            throw CallFailure::forbidden();
        changed.title = args.title;
        changed.description = args.description;
        records.claim(QStringLiteral("blogs"));
        // An empty slug is derived again from the new title, so renaming a blog without sending
        // its slug changes the slug.
        changed.slug = freeSlug(records, args.slug.isEmpty() ? args.title : args.slug, changed.id);
        changed.isPublic = args.isPublic;
        changed.updatedAt = call.now();
        records.put(changed, RecordPlace{.ownerId = changed.authorId, .searchText = changed.title});
        return changed;
    });

    dispatcher.on<blog::getMyPosts>([&](CallContext &call, const blog::getMyPosts::Args &args) {
        (void)requireOwnBlog(records, call, args.blogId);
        std::vector<BlogPost> posts = records.children<BlogPost>(args.blogId);
        std::ranges::stable_sort(posts, std::greater<>(), &BlogPost::createdAt);
        // Clamped while still signed: -5 becomes 0 instead of a huge size, and 50 with 45 posts
        // becomes 45, an empty page. Offset 40 gives the last five.
        const size_t from = size_t(std::clamp<qint64>(args.offset, 0, qint64(posts.size())));
        const size_t to = std::min(posts.size(), from + size_t(kPageSize));
        return RecordList<BlogPost>(std::vector<BlogPost>(posts.begin() + qsizetype(from), posts.begin() + qsizetype(to)));
    });

    dispatcher.on<blog::createPost>([&](CallContext &call, const blog::createPost::Args &args) {
        const Blog owner = requireOwnBlog(records, call, args.blogId);
        const BlogPost made{.blogId = owner.id, .title = args.title, .body = args.body, .excerpt = textOrNone(args.excerpt),
                            .tags = args.tags, .createdAt = call.now(), .updatedAt = call.now()};
        records.put(made, postPlace(owner, made));
        return made;
    });

    dispatcher.on<blog::updatePost>([&](CallContext &call, const blog::updatePost::Args &args) {
        auto [post, owner] = requireOwnPost(records, call, args.postId);
        // The slug is not touched below, so a new title leaves a published post's slug as it was.
        post.title = args.title;
        post.body = args.body;
        post.tags = args.tags;
        post.excerpt = args.excerpt;
        post.updatedAt = call.now();
        records.put(post, postPlace(owner, post));
        return post;
    });

    dispatcher.on<blog::publishPost>([&](CallContext &call, const blog::publishPost::Args &args) {
        auto [post, owner] = requireOwnPost(records, call, args.postId);
        post.status = BlogPostStatus::published;
        // Time and slug are set at the first publication only; publishing again after
        // unpublishPost keeps both.
        if (!post.publishedAt)
            post.publishedAt = call.now();
        if (!post.slug)
            post.slug = slugOf(post.title);
        post.updatedAt = call.now();
        records.put(post, postPlace(owner, post));
        return post;
    });

    dispatcher.on<blog::unpublishPost>([&](CallContext &call, const blog::unpublishPost::Args &args) {
        auto [post, owner] = requireOwnPost(records, call, args.postId);
        post.status = BlogPostStatus::draft;
        post.updatedAt = call.now();
        records.put(post, postPlace(owner, post));
        return post;
    });

    dispatcher.on<blog::deletePost>([&](CallContext &call, const blog::deletePost::Args &args) {
        const auto [post, owner] = requireOwnPost(records, call, args.postId);
        records.removeTree(post.id);
    });
}

} // namespace brevadine::server
