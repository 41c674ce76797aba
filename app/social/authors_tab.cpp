// app/social/authors_tab.cpp
#include "app/social/authors_tab.h"

#include "app/components/view_helpers.h"
#include "app/dialogs/dialog_style.h"
#include "app/platform/app_config.h"
#include "app/components/help_icon_button.h"
#include "app/social/social_texts.h"
#include "app/state/community_state.h"
#include "app/state/session_state.h"
#include "app/state/update_state.h"
#include "common/icons/icon.h"
#include "protocol/client/client.h"
#include "protocol/client/notice_text.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace brevadine::app {

using namespace protocol;

// Builds the author directory as three columns: a searchable list, the chosen author's profile,
// and the favourites. The filter controls send queries to the authors provider, and the answers
// come back through container watches that rebuild the two lists. Clicking a tile makes a fresh
// profile panel, which fetches the full record in a coroutine and signals when its content is in
// place. Stars and tiles carry the author's id in the dynamic property "authorId", and one marking
// pass over the page's children sets their state, so widgets must be inside the page before they
// are marked. A single layout step then decides which columns show, by the width of the window and
// whether an author is selected.
const QStringList &directoryGenres()
{
    // These strings are not passed through tr() because each one is both the label in the
    // drop-down and the value search() sends; translating them would change the query. The list is
    // built on the first call and lives until the program ends, so the returned reference stays
    // valid.
    static const QStringList genres{QStringLiteral("Fantasy"),         QStringLiteral("Science Fiction"),  QStringLiteral("Romance"),
                                    QStringLiteral("Mystery"),         QStringLiteral("Thriller"),         QStringLiteral("Horror"),
                                    QStringLiteral("Historical Fiction"), QStringLiteral("Literary Fiction"), QStringLiteral("Young Adult"),
                                    QStringLiteral("Non-Fiction"),     QStringLiteral("Other")};
    return genres;
}

namespace {

// The opener is itself a provider that yields a callable, so what happens to the address is
// decided by the container and not here.
void openAddress(ProviderContainer &container, const QUrl &url)
{
    container.read(urlOpenerProvider)(url);
}

// An address that may be opened is a link; any other is text that opens nothing.
QWidget *addressLine(ProviderContainer &container, const SocialLook &look, const QString &icon, const QString &text,
                     const std::optional<QUrl> &address, const QString &name)
{
    // Made without a parent; the caller's addWidget() gives it one and with it an owner.
    auto *line = new QWidget;
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto *picture = new QLabel(line);
    picture->setPixmap(common::Icon(icon, look.muted, 16).pixmap());
    row->addWidget(picture);
    if (address) {
        auto *link = new QPushButton(text, line);
        link->setObjectName(name);
        link->setFlat(true);
        link->setCursor(Qt::PointingHandCursor);
        // The flat style takes the border away, so the tinted background is what marks the link
        // when it has keyboard focus.
        link->setStyleSheet(QStringLiteral("QPushButton { color: %1; text-decoration: underline; border: none; padding: 0; text-align: left; }"
                                           " QPushButton:focus { background: %2; }")
                                .arg(cssColor(look.primary), cssColor(withOpacity(look.primary, 0.1))));
        // The lambda needs its own copy, since the optional behind the reference may be a
        // temporary that is gone when this function returns. The container is captured by
        // reference and has to outlive the line.
        const QUrl url = *address;
        QObject::connect(link, &QPushButton::clicked, line, [&container, url] { openAddress(container, url); });
        row->addWidget(link);
    } else {
        QLabel *plain = socialText(text, 13, look.muted, QFont::Normal, line);
        plain->setObjectName(name);
        plain->setTextInteractionFlags(Qt::TextSelectableByMouse);
        row->addWidget(plain);
    }
    row->addStretch(1);
    return line;
}

// Gives the public address of a blog from its slug, using the configured web address or the
// built-in one when none is set.
QString blogAddress(ProviderContainer &container, const QString &slug)
{
    // value_or() replaces a missing setting only; a setting that is present but empty is used as
    // it is.
    QString base = container.read(appConfigProvider).webUrl.value_or(QStringLiteral("https://brevadine.app"));
    // Strips every trailing slash, so a base ending in one or two slashes gives the same result as
    // a base without them and the path never starts with a double slash.
    while (base.endsWith(u'/'))
        base.chop(1);
    // Percent-encoding also covers the slash, which keeps the slug one path segment: "a/b" becomes
    // "a%2Fb" and "my post" becomes "my%20post".
    return base + QStringLiteral("/blog/") + QString::fromUtf8(QUrl::toPercentEncoding(slug));
}

// Serves both the profile header, with all genres of an author, and a work card, with a list of
// one. The row does not wrap.
QWidget *chips(const SocialLook &look, const QStringList &genres)
{
    auto *line = new QWidget;
    line->setObjectName(QStringLiteral("genreChips"));
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    for (const QString &genre : genres) {
        QLabel *chip = socialText(genre, 11, look.ink, QFont::Normal, line);
        chip->setObjectName(QStringLiteral("genreChip"));
        // Appended to the label's present style sheet, because setStyleSheet() replaces the whole
        // text and would drop whatever socialText() had put there.
        chip->setStyleSheet(chip->styleSheet() + QStringLiteral(" background: %1; border-radius: 8px; padding: 2px 8px;")
                                                     .arg(cssColor(withOpacity(look.ink, 0.06))));
        row->addWidget(chip);
    }
    // The stretch takes up the spare width, so the chips keep their natural size at the left.
    row->addStretch(1);
    return line;
}

} // namespace

// ---- the profile of one author

AuthorDetailPanel::AuthorDetailPanel(ProviderContainer &container, AuthorProfile selected, QWidget *parent)
    : QWidget(parent), m_container(container), m_selected(std::move(selected)), m_look(SocialLook::of(container)),
      m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("authorDetail"));
    m_column->setContentsMargins(0, 0, 0, 0);
    // The spinner stands in until showProfile() or showError() empties the column, so it has to be
    // added before the load starts.
    m_column->addWidget(socialSpinner(m_look));
    loadFull();
}

// Fetches the full record and shows it. The constructor discards the task, so nobody would receive
// an exception from it; every failure is therefore caught here and turned into text in the panel.
QCoro::Task<> AuthorDetailPanel::loadFull()
{
    // Selecting another author deletes this panel while its request may still be running. The
    // guarded pointer turns null then, and each use of a member after the wait is behind a check
    // of it.
    QPointer self(this);
    // The id is copied to the coroutine's own frame before the wait, so the request does not
    // depend on the panel's member staying alive.
    const Uuid authorId = m_selected.id;
    ProviderContainer &container = m_container;
    try {
        // An empty answer is not an error: the profile falls back to the record the tile was built
        // from.
        const std::optional<AuthorProfile> full = co_await container.read(clientProvider)->social.getPublicAuthorById(authorId);
        if (self)
            showProfile(full ? *full : m_selected);
    } catch (...) {
        if (self)
            showError(tr("Error loading profile: ") + noticeText(std::current_exception()));
    }
}

void AuthorDetailPanel::showError(const QString &text)
{
    // takeAt() detaches one item at a time and returns null once the layout is empty. A layout
    // item does not own its widget, so both have to be deleted.
    while (QLayoutItem *item = m_column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_column->addWidget(socialErrorText(text, QStringLiteral("profileError")));
}

void AuthorDetailPanel::showProfile(const AuthorProfile &profile)
{
    // Removes the spinner, or whatever else the column holds, so that the profile is its sole
    // content.
    while (QLayoutItem *item = m_column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("profileContent"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the content follow the width of the viewport, which the word-wrapped biography and
    // descriptions need in order to break their lines.
    scroll->setWidgetResizable(true);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(12);

    // The header: avatar, name and star, web site, blog, genres.
    auto *head = new QHBoxLayout;
    head->setSpacing(16);
    head->addWidget(new SocialAvatar(m_container, profile.avatarUrl, profile.penName, 80, content), 0, Qt::AlignTop);
    auto *facts = new QVBoxLayout;
    facts->setSpacing(6);
    auto *nameRow = new QHBoxLayout;
    QLabel *name = socialText(profile.penName.value_or(tr("Unknown Author")), 22, m_look.ink, QFont::Bold, content);
    name->setObjectName(QStringLiteral("profileName"));
    QFont display = name->font();
    display.setFamily(QStringLiteral("Plus Jakarta Sans"));
    name->setFont(display);
    nameRow->addWidget(name);
    // The id is captured by value because the profile reference does not outlive this call. A
    // click asks the favourites notifier to toggle; the page's stars are then marked again when
    // the favourites watch reports a change.
    auto *star = new FavouriteStar(m_look, [this, id = profile.id] { runQuietly(myFavoritesProvider.notifier(m_container).toggle(id)); },
                                   content);
    // markStars() finds the author of a star through this property, so the name must match there
    // and the value must be a text that Uuid::parse() reads.
    star->setProperty("authorId", profile.id.toString());
    nameRow->addWidget(star);
    nameRow->addStretch(1);
    facts->addLayout(nameRow);
    if (profile.websiteUrl && !profile.websiteUrl->isEmpty())
        facts->addWidget(addressLine(m_container, m_look, QStringLiteral("language"), *profile.websiteUrl,
                                     openableWebAddress(*profile.websiteUrl), QStringLiteral("websiteLink")));
    // A blog that exists but is not public gets no line at all.
    if (profile.blog && profile.blog->isPublic)
        facts->addWidget(addressLine(m_container, m_look, QStringLiteral("rss_feed"), tr("Blog"),
                                     openableWebAddress(blogAddress(m_container, profile.blog->slug)), QStringLiteral("blogLink")));
    // Works without a usable genre can leave this list empty, and then no empty chip row is added
    // to the spacing.
    if (const QStringList genres = uniqueGenres(profile.publishedWorks); !genres.isEmpty())
        facts->addWidget(chips(m_look, genres));
    head->addLayout(facts, 1);
    column->addLayout(head);

    if (profile.bio && !profile.bio->isEmpty()) {
        column->addWidget(socialSectionLabel(m_look, tr("About")));
        QLabel *bio = socialText(*profile.bio, 14, m_look.ink, QFont::Normal, content);
        bio->setObjectName(QStringLiteral("profileBio"));
        bio->setWordWrap(true);
        column->addWidget(bio);
    }
    if (profile.publishedWorks && !profile.publishedWorks->empty()) {
        column->addWidget(socialSectionLabel(m_look, tr("Published Works")));
        for (const PublishedWork &work : *profile.publishedWorks) {
            auto *card = new QWidget(content);
            card->setObjectName(QStringLiteral("workCard"));
            card->setAttribute(Qt::WA_StyledBackground);
            // The selector names the card's object, so the border and white background stay off
            // the labels and chips inside it.
            card->setStyleSheet(QStringLiteral("QWidget#workCard { background: white; border: 1px solid %1; border-radius: 10px; }")
                                    .arg(cssColor(m_look.rule)));
            auto *row = new QHBoxLayout(card);
            row->setContentsMargins(14, 10, 14, 10);
            auto *text = new QVBoxLayout;
            text->setSpacing(4);
            QLabel *title = socialText(work.title, 14, m_look.ink, QFont::Bold, card);
            title->setObjectName(QStringLiteral("workTitle"));
            text->addWidget(title);
            auto *meta = new QHBoxLayout;
            meta->setSpacing(8);
            if (work.genre)
                meta->addWidget(chips(m_look, {*work.genre}));
            if (work.year)
                meta->addWidget(socialText(QString::number(*work.year), 12, m_look.muted, QFont::Normal, card));
            meta->addStretch(1);
            text->addLayout(meta);
            if (work.description && !work.description->isEmpty()) {
                QLabel *description = socialText(*work.description, 13, m_look.muted, QFont::Normal, card);
                description->setWordWrap(true);
                text->addWidget(description);
            }
            row->addLayout(text, 1);
            if (work.purchaseUrl && !work.purchaseUrl->isEmpty()) {
                auto *buy = new QPushButton(tr("Buy"), card);
                buy->setObjectName(QStringLiteral("buyButton"));
                const std::optional<QUrl> address = openableWebAddress(*work.purchaseUrl);
                buy->setEnabled(address.has_value());   // an address that may not be opened opens nothing
                // The tooltip holds the stored address as written, also when the button is
                // disabled.
                buy->setToolTip(*work.purchaseUrl);
                if (address)
                    connect(buy, &QPushButton::clicked, this, [this, url = *address] { openAddress(m_container, url); });
                row->addWidget(buy, 0, Qt::AlignTop);
            }
            column->addWidget(card);
        }
    }
    column->addStretch(1);
    // The scroll area takes ownership of the content here, after its layout is complete. This also
    // makes the star a descendant of the page.
    scroll->setWidget(content);
    m_column->addWidget(scroll);
    // Emitted last because the page answers by searching its children for stars; sent before the
    // content was attached, it would miss the one in the header.
    Q_EMIT profileShown();
}

// ---- the page

AuthorsTab::AuthorsTab(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_look(SocialLook::of(container)), m_leftPanel(new QWidget(this)),
      m_search(new QLineEdit(m_leftPanel)), m_genre(new QComboBox(m_leftPanel)), m_list(new QScrollArea(m_leftPanel)),
      m_leftDivider(new QWidget(this)), m_detailArea(new QWidget(this)), m_detailColumn(new QVBoxLayout(m_detailArea)),
      m_rightDivider(new QWidget(this)), m_favouritesPanel(new QWidget(this)), m_favouritesList(new QScrollArea(m_favouritesPanel))
{
    setObjectName(QStringLiteral("authorsTab"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header = socialPageHeader(m_look, QStringLiteral("person_search"), tr("Author Directory"), false,
                                new HelpIconButton(container, QStringLiteral("social")));
    column->addWidget(m_header);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    m_leftPanel->setObjectName(QStringLiteral("authorsLeftPanel"));
    auto *left = new QVBoxLayout(m_leftPanel);
    left->setContentsMargins(12, 12, 12, 0);
    left->setSpacing(8);
    m_search->setObjectName(QStringLiteral("authorSearch"));
    m_search->setPlaceholderText(tr("Search authors…"));
    m_search->addAction(common::Icon("search", m_look.muted, 18), QLineEdit::LeadingPosition);
    m_search->setClearButtonEnabled(true);
    left->addWidget(m_search);
    m_genre->setObjectName(QStringLiteral("genreChoice"));
    // This entry has no user data, which is how search() tells "no genre" from a real one, and its
    // index 0 is how showAuthors() recognises an unset genre filter.
    m_genre->addItem(tr("All genres"));
    for (const QString &genre : directoryGenres())
        m_genre->addItem(genre, genre);
    left->addWidget(m_genre);
    m_list->setObjectName(QStringLiteral("authorList"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setWidgetResizable(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    left->addWidget(m_list, 1);
    body->addWidget(m_leftPanel);
    // One-pixel strips painted in the rule colour; arrange() hides both in the narrow layout.
    for (QWidget *divider : {m_leftDivider, m_rightDivider}) {
        divider->setFixedWidth(1);
        divider->setStyleSheet(QStringLiteral("background: %1;").arg(cssColor(m_look.rule)));
    }
    body->addWidget(m_leftDivider);
    m_detailArea->setObjectName(QStringLiteral("authorDetailArea"));
    m_detailColumn->setContentsMargins(0, 0, 0, 0);
    // This placeholder is kept for the life of the page and only hidden and shown as the selection
    // changes.
    m_emptyDetail = socialEmptyState(m_look, QStringLiteral("person"), tr("Select an author to view their profile."),
                                     QStringLiteral("emptyDetail"));
    m_detailColumn->addWidget(m_emptyDetail);
    body->addWidget(m_detailArea, 1);
    body->addWidget(m_rightDivider);
    m_favouritesPanel->setObjectName(QStringLiteral("favoritesPanel"));
    m_favouritesPanel->setFixedWidth(240);
    auto *favourites = new QVBoxLayout(m_favouritesPanel);
    favourites->setContentsMargins(12, 12, 12, 0);
    auto *heading = new QHBoxLayout;
    auto *gold = new QLabel(m_favouritesPanel);
    gold->setPixmap(common::Icon("star", kFavouriteGold, 18).pixmap());
    heading->addWidget(gold);
    heading->addWidget(socialText(tr("Favorites"), 14, m_look.ink, QFont::Bold, m_favouritesPanel), 1);
    favourites->addLayout(heading);
    m_favouritesList->setObjectName(QStringLiteral("favoritesList"));
    m_favouritesList->setFrameShape(QFrame::NoFrame);
    m_favouritesList->setWidgetResizable(true);
    m_favouritesList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    favourites->addWidget(m_favouritesList, 1);
    body->addWidget(m_favouritesPanel);
    column->addLayout(body, 1);

    // Every keystroke searches: the directory drops the answer of a query that is no longer the latest.
    connect(m_search, &QLineEdit::textChanged, this, [this] { search(); });
    // Connected after the drop-down is filled, because adding the first item moves the current
    // index from -1 to 0 and would otherwise start a search during construction.
    connect(m_genre, &QComboBox::currentIndexChanged, this, [this] { search(); });
    // The watches are set up after the widgets, since their callbacks write into the two scroll
    // areas and read the search field and the drop-down.
    m_authorsWatch = container.listen(publicAuthorsProvider, [this](const auto *, const auto &authors) { showAuthors(authors); }, true);
    m_favouritesWatch =
        container.listen(myFavoritesProvider, [this](const auto *, const auto &favourites) { showFavourites(favourites); }, true);
    // A first layout from the width known now; the page may not be in its final window yet, so
    // showEvent() repeats it.
    arrange();
}

// Sends the text and the genre together, so changing one keeps the other. "All genres" yields an
// empty string and is sent as no genre, while "Horror" is sent as that name.
void AuthorsTab::search()
{
    const QString genre = m_genre->currentData().toString();
    publicAuthorsProvider.notifier(m_container).search(m_search->text(), genre.isEmpty() ? std::nullopt : std::optional(genre));
}

// Builds a row for either list. The favourites variant has its own object name and a shorter
// fallback name, and leaves the genre line out. The tile is returned without a parent, so the
// caller has to put it into a layout.
QWidget *AuthorsTab::authorTile(const AuthorProfile &author, int avatarSize, bool favouriteTile)
{
    // The whole record is captured by value, because the list it came from can be replaced while
    // the tile is still on screen.
    auto *tile = new SelectableTile(m_look, [this, author] { select(author); });
    tile->setObjectName(favouriteTile ? QStringLiteral("favoriteTile") : QStringLiteral("authorTile"));
    // markSelection() compares this text with the selected id. An author who appears in both lists
    // is therefore highlighted in both.
    tile->setProperty("authorId", author.id.toString());
    auto *row = new QHBoxLayout(tile);
    row->setContentsMargins(10, 8, 6, 8);
    row->setSpacing(10);
    row->addWidget(new SocialAvatar(m_container, author.avatarUrl, author.penName, avatarSize, tile));
    auto *text = new QVBoxLayout;
    text->setSpacing(2);
    QLabel *name = socialText(author.penName.value_or(favouriteTile ? tr("Unknown") : tr("Unknown Author")), 14, m_look.ink,
                              QFont::DemiBold, tile);
    name->setObjectName(QStringLiteral("tileName"));
    text->addWidget(name);
    if (const QStringList genres = uniqueGenres(author.publishedWorks); !genres.isEmpty() && !favouriteTile) {
        QLabel *line = socialText(genres.join(QStringLiteral(" · ")), 12, m_look.muted, QFont::Normal, tile);
        line->setObjectName(QStringLiteral("tileGenres"));
        text->addWidget(line);
    }
    row->addLayout(text, 1);
    auto *star = new FavouriteStar(m_look, [this, id = author.id] { runQuietly(myFavoritesProvider.notifier(m_container).toggle(id)); },
                                   tile);
    star->setProperty("authorId", author.id.toString());
    row->addWidget(star);
    return tile;
}

// Replaces the content of the directory list for each state, testing error first, then loading,
// then an empty result. QScrollArea::setWidget() deletes the widget it held before, so nothing is
// cleaned up by hand.
void AuthorsTab::showAuthors(const AsyncValue<RecordList<AuthorProfile>> &authors)
{
    if (authors.hasError()) {
        m_list->setWidget(socialErrorText(tr("Error: ") + noticeText(authors.errorPtr()), QStringLiteral("listError")));
        return;
    }
    const RecordList<AuthorProfile> *shown = authors.valueOrNull();
    if (!shown) {
        m_list->setWidget(socialSpinner(m_look));
        return;
    }
    if (shown->empty()) {
        // An empty result has two meanings: with a text or a genre set nothing matched, and
        // without either there are no public authors.
        const bool filtered = !m_search->text().isEmpty() || m_genre->currentIndex() > 0;
        m_list->setWidget(socialEmptyState(m_look, QStringLiteral("people"),
                                           filtered ? tr("No authors match your search.") : tr("No public authors yet."),
                                           QStringLiteral("listEmpty")));
        return;
    }
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    for (const AuthorProfile &author : *shown)
        column->addWidget(authorTile(author, 40, false));
    column->addStretch(1);
    m_list->setWidget(content);
    // The new tiles and stars start unmarked. They can be found only now, once setWidget() has
    // made them descendants of the page.
    markStars();
    markSelection();
}

void AuthorsTab::showFavourites(const AsyncValue<RecordList<AuthorProfile>> &favourites)
{
    // The ids are replaced only by a list that loaded without error. While a reload has no value
    // yet, or after a failure, the previous ids stay and the stars across the page keep their
    // state.
    if (const RecordList<AuthorProfile> *loaded = favourites.valueOrNull(); loaded && !favourites.hasError()) {
        m_favouriteIds.clear();
        for (const AuthorProfile &author : *loaded)
            m_favouriteIds << author.id;
    }
    if (favourites.hasError()) {
        m_favouritesList->setWidget(socialErrorText(tr("Error: ") + noticeText(favourites.errorPtr()), QStringLiteral("favoritesError")));
    } else if (!favourites.valueOrNull()) {
        m_favouritesList->setWidget(socialSpinner(m_look));
    } else if (favourites.valueOrNull()->empty()) {
        m_favouritesList->setWidget(socialEmptyState(m_look, QStringLiteral("star_border"), tr("Star an author to add them here."),
                                                     QStringLiteral("favoritesEmpty")));
    } else {
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        for (const AuthorProfile &author : *favourites.valueOrNull())
            column->addWidget(authorTile(author, 32, true));
        column->addStretch(1);
        m_favouritesList->setWidget(content);
    }
    // Runs in every case, unlike in showAuthors(), because the favourites also decide the stars in
    // the directory, the profile and the detail bar.
    markStars();
    markSelection();
}

// Every star of the page reads the last favourites list that loaded.
void AuthorsTab::markStars()
{
    // The search is recursive, so it reaches stars inside tiles, the profile panel and the detail
    // bar alike.
    for (FavouriteStar *star : findChildren<FavouriteStar *>())
        star->showFavourite(m_favouriteIds.contains(Uuid::parse(star->property("authorId").toString())));
}

// Highlights the tiles of the selected author and clears all others. Without a selection the id is
// empty, and the explicit test for that keeps a tile lacking the property from matching it.
void AuthorsTab::markSelection()
{
    const QString selectedId = m_selected ? m_selected->id.toString() : QString();
    for (SelectableTile *tile : findChildren<SelectableTile *>())
        tile->setSelected(!selectedId.isEmpty() && tile->property("authorId").toString() == selectedId);
}

// Makes an author the selected one: the profile panel and the detail bar are built anew for each,
// then stars, highlights and layout are brought up to date. The bar is built in the wide layout
// too, so it is ready if the window becomes narrow.
void AuthorsTab::select(const AuthorProfile &author)
{
    if (m_selected && m_selected->id == author.id && m_detail)
        return;   // the author already shown
    m_selected = author;
    // On the first selection this deletes null, which does nothing. Otherwise the old panel goes
    // at once, and a request it still has running finds its guarded pointer null.
    delete m_detail;
    m_detail = new AuthorDetailPanel(m_container, author, m_detailArea);
    m_detailColumn->addWidget(m_detail);
    // The profile's star does not exist until the full record has arrived, so it needs a marking
    // pass of its own later.
    connect(m_detail, &AuthorDetailPanel::profileShown, this, [this] { markStars(); });
    m_emptyDetail->hide();
    delete m_detailBar;
    m_detailBarStar = new FavouriteStar(m_look, [this, id = author.id] { runQuietly(myFavoritesProvider.notifier(m_container).toggle(id)); });
    m_detailBarStar->setProperty("authorId", author.id.toString());
    m_detailBar = socialDetailBar(m_look, author.penName.value_or(tr("Author")), [this] { clearSelection(); }, m_detailBarStar);
    // Index 1 is between the page header at 0 and the body. The cast relies on the constructor
    // having installed a QVBoxLayout. The bar must be in the page before markStars() looks for its
    // star.
    static_cast<QVBoxLayout *>(layout())->insertWidget(1, m_detailBar);
    markStars();
    markSelection();
    // Comes last because it reads both the selection and the new bar, which is shown only in the
    // narrow layout.
    arrange();
}

// Returns to the state without a selection. It is reached from the callback given to the detail
// bar, so a bar exists whenever it runs.
void AuthorsTab::clearSelection()
{
    m_selected.reset();
    delete m_detail;
    m_emptyDetail->show();
    // The call comes from the bar's own callback, so the bar has to survive until control is back
    // in the event loop. It is hidden at once so that it does not linger on screen until then.
    m_detailBar->deleteLater();
    m_detailBar->hide();
    // Cleared before arrange(), which would otherwise set the visibility of a bar that is waiting
    // to be deleted.
    m_detailBar = nullptr;
    m_detailBarStar = nullptr;
    markSelection();
    arrange();
}

// Sets every visibility and width from two facts, the window's width and the selection. A wide
// window shows all three columns and the header, with or without a selection. A narrow one shows a
// single pane: header and list without a selection, detail bar and profile with one. Favourites
// are left out when narrow.
void AuthorsTab::arrange()
{
    // Measures the whole window, not this widget, which may be narrower than the window it sits
    // in.
    m_narrow = isMobileScreen(window()->width());
    const bool detail = m_narrow && m_selected;
    m_header->setVisible(!detail);
    if (m_detailBar)
        m_detailBar->setVisible(detail);
    m_leftPanel->setVisible(!detail);
    // Equal minimum and maximum fix the list at 300 pixels in the wide layout. When narrow, 0 and
    // QWIDGETSIZE_MAX lift both limits so that it can fill the page.
    m_leftPanel->setMinimumWidth(m_narrow ? 0 : 300);
    m_leftPanel->setMaximumWidth(m_narrow ? QWIDGETSIZE_MAX : 300);
    m_detailArea->setVisible(!m_narrow || detail);
    m_leftDivider->setVisible(!m_narrow);
    m_rightDivider->setVisible(!m_narrow);
    m_favouritesPanel->setVisible(!m_narrow);
    m_header->layout()->setContentsMargins(m_narrow ? 16 : 32, 14, m_narrow ? 16 : 32, 14);
}

void AuthorsTab::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Rearranges only when the width crosses the mobile limit; within one layout the box layouts
    // handle the resize themselves.
    if (isMobileScreen(window()->width()) != m_narrow)
        arrange();
}

void AuthorsTab::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // By now the page belongs to the window it is shown in, so window()->width() may differ from
    // what the constructor measured.
    arrange();
}

} // namespace brevadine::app

#include "moc_authors_tab.cpp"
