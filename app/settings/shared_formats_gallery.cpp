// app/settings/shared_formats_gallery.cpp
#include "app/settings/shared_formats_gallery.h"

#include "app/state/book_formats.h"
#include "app/state/session_state.h"
#include "export/format/book_font.h"
#include "protocol/client/client.h"
#include "protocol/client/notice_text.h"

#include <QLabel>
#include <QVBoxLayout>

namespace brevadine::app {

// Builds a dialog that searches shared formats and shows each one as a tile whose button copies it
// into the author's own. A search is a coroutine: it takes a number from the frame, waits for the
// answer, and fills the results area only if the dialog still exists and that number is still the
// latest. Each tile comes from tileFor, and its button starts saveCopy. Searches and copies can
// overlap, so both check after the wait what has survived it.
QString formatSummary(const protocol::BookFormat &format)
{
    QStringList parts{exporter::FontLibrary::byKey(format.bodyFontKey).label, format.trimSize};
    // A label "Serif" and trim size "6 x 9" with only the margins on give "Serif · 6 x 9 · gutter
    // margins"; a flag that is off leaves no gap.
    if (format.dropCapEnabled)
        parts << QStringLiteral("drop cap");
    if (format.mirrorMargins)
        parts << QStringLiteral("gutter margins");
    return parts.join(QStringLiteral(" · "));
}

SharedFormatsGallery::SharedFormatsGallery(ProviderContainer &container, QWidget *parent, Search search)
    : BrevadineDialog(container, tr("Shared Formatting Themes"), 680, parent), m_search(std::move(search)),
      m_frame(new GalleryFrame(320, 160))
{
    setObjectName(QStringLiteral("sharedFormatsGallery"));
    // The member is tested because the parameter has been moved from. The default reads the client
    // anew at each search, so none is kept between searches.
    if (!m_search)
        m_search = [&container](std::optional<QString> query) {
            return container.read(clientProvider)->bookFormat.getPublicFormats(std::move(query));
        };
    setContent(m_frame);
    setFirstFocus(m_frame->searchField());
    DialogButton *done = addAction(tr("Done"), false);
    connect(done, &QPushButton::clicked, this, [this] { closeWith(false); });
    connect(m_frame, &GalleryFrame::searchRequested, this, [this] { this->search(); });
}

QCoro::Task<> SharedFormatsGallery::search()
{
    const QPointer<SharedFormatsGallery> self(this);
    const int number = m_frame->beginSearch();
    const Search search = m_search;
    const std::optional<QString> query = m_frame->query();
    try {
        // Called before the co_await: g++ 12 destroys a call's argument copies inside one twice.
        QCoro::Task<protocol::RecordList<protocol::BookFormat>> searching = search(query);
        const protocol::RecordList<protocol::BookFormat> found = co_await std::move(searching);
        // self is tested first, since m_frame is read through the dialog. If a second search began
        // during the wait, the first one's number is stale and its answer is dropped.
        if (!self || !m_frame->isLatest(number))
            co_return;   // a later search has the results area
        if (found.empty()) {
            m_frame->showMessage(tr("No shared formats found."), false);
            co_return;
        }
        std::vector<QWidget *> tiles;
        for (const protocol::BookFormat &format : found)
            tiles.push_back(tileFor(format));
        m_frame->showTiles(tiles);
    } catch (...) {
        if (self && m_frame->isLatest(number))
            m_frame->showMessage(tr("Failed to load: ") + protocol::noticeText(std::current_exception()), true);
    }
}

QWidget *SharedFormatsGallery::tileFor(const protocol::BookFormat &format)
{
    auto *tile = new QWidget;
    tile->setObjectName(QStringLiteral("formatTile"));
    tile->setProperty("recordName", format.name);
    tile->setAttribute(Qt::WA_StyledBackground);
    tile->setStyleSheet(QStringLiteral("QWidget#formatTile { background: white; border: 1px solid rgba(38, 42, 60, 30); border-radius: 10px; }"));
    auto *column = new QVBoxLayout(tile);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(0);
    auto *name = new QLabel(tile);
    name->setObjectName(QStringLiteral("tileName"));
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    // Measured after the bold font is set: with the regular font's narrower widths a long name
    // could overrun the 280 pixels. The tooltip keeps the full name.
    name->setText(name->fontMetrics().elidedText(format.name, Qt::ElideRight, 280));
    name->setToolTip(format.name);
    column->addWidget(name);
    auto *by = new QLabel(byLine(format.author ? std::optional(format.author->penName) : std::nullopt), tile);
    by->setObjectName(QStringLiteral("tileBy"));
    by->setStyleSheet(QStringLiteral("color: rgba(38, 42, 60, 0.6);"));
    column->addWidget(by);
    column->addSpacing(8);
    auto *summary = new QLabel(formatSummary(format), tile);
    summary->setObjectName(QStringLiteral("tileSummary"));
    summary->setWordWrap(true);
    // A line spacing of 16 gives 40 pixels, whether the summary takes one line or two.
    summary->setFixedHeight(summary->fontMetrics().lineSpacing() * 2 + 8);   // two lines at most
    column->addWidget(summary);
    column->addStretch(1);
    auto *copy = new DialogButton(tr("Save a copy"), true, tile);
    copy->setObjectName(QStringLiteral("saveCopy"));
    column->addWidget(copy, 0, Qt::AlignRight);
    // The lambda holds its own copy of the format, because the list it came from is gone once
    // search() ends.
    connect(copy, &QPushButton::clicked, this, [this, format, copy] { saveCopy(format, copy); });
    return tile;
}

QCoro::Task<> SharedFormatsGallery::saveCopy(protocol::BookFormat format, DialogButton *button)
{
    // The guard goes by id, not by button: a new search can show the same format on a fresh tile
    // while its copy is still under way.
    if (m_copying.contains(format.id))
        co_return;
    const QPointer<SharedFormatsGallery> self(this);
    const QPointer<DialogButton> shown(button);
    m_copying.insert(format.id);
    button->setLoading(true);
    ProviderContainer &owner = container();
    QString notice;
    try {
        co_await bookFormatsProvider.notifier(owner).saveCopy(format.id);
        notice = tr("Saved ") + u'"' + format.name + u'"' + tr(" to your formats.");
    } catch (...) {
        notice = tr("Failed to save copy: ") + protocol::noticeText(std::current_exception());
    }
    if (!self)
        co_return;   // closed meanwhile: nothing to tell
    // Reached after success and failure alike, so a failed copy can be tried again.
    m_copying.remove(format.id);
    if (shown)
        shown->setLoading(false);
    showNotice(notice);
}

QCoro::Task<> SharedFormatsGallery::show(ProviderContainer &container, QWidget *parent)
{
    auto *gallery = new SharedFormatsGallery(container, parent);
    gallery->search();   // every public format, before anything is typed
    co_await gallery->run();
}

} // namespace brevadine::app

#include "moc_shared_formats_gallery.cpp"
