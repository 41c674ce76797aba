// app/settings/shared_schemes_gallery.cpp
#include "app/settings/shared_schemes_gallery.h"

#include "app/settings/color_scheme_editor.h"
#include "app/state/session_state.h"
#include "app/theme/custom_color_schemes.h"
#include "app/theme/palette_json.h"
#include "protocol/client/client.h"
#include "protocol/client/notice_text.h"

#include <QLabel>
#include <QVBoxLayout>

namespace brevadine::app {

// Builds a dialog that searches shared colour schemes and shows each one as a tile with a preview,
// a name, an author line and a copy button. The constructor ties the frame's search request to
// search(), which turns the latest answer into tiles or a message. A tile's button leads to
// saveCopy, which keeps the scheme's id in m_copying until the copy ends and then reports the
// outcome as a notice. Both coroutines may outlive the dialog, so they touch its members after a
// wait only once self is known to be alive.
SharedSchemesGallery::SharedSchemesGallery(ProviderContainer &container, QWidget *parent, Search search)
    : BrevadineDialog(container, tr("Shared Color Schemes"), 680, parent), m_search(std::move(search)),
      m_frame(new GalleryFrame(300, 190))
{
    setObjectName(QStringLiteral("sharedSchemesGallery"));
    if (!m_search)
        m_search = [&container](std::optional<QString> query) {
            return container.read(clientProvider)->colorScheme.getPublicSchemes(std::move(query));
        };
    setContent(m_frame);
    setFirstFocus(m_frame->searchField());
    DialogButton *done = addAction(tr("Done"), false);
    connect(done, &QPushButton::clicked, this, [this] { closeWith(false); });
    // The this-> is needed: the bare name would mean the constructor's parameter, which the lambda
    // does not capture.
    connect(m_frame, &GalleryFrame::searchRequested, this, [this] { this->search(); });
}

QCoro::Task<> SharedSchemesGallery::search()
{
    const QPointer<SharedSchemesGallery> self(this);
    const int number = m_frame->beginSearch();
    // The copy lives in the coroutine's frame, so the search function's captures last through the
    // wait even if the dialog closes.
    const Search search = m_search;
    const std::optional<QString> query = m_frame->query();
    try {
        // Called before the co_await: g++ 12 destroys a call's argument copies inside one twice.
        QCoro::Task<protocol::RecordList<protocol::CustomColorScheme>> searching = search(query);
        const protocol::RecordList<protocol::CustomColorScheme> found = co_await std::move(searching);
        if (!self || !m_frame->isLatest(number))
            co_return;   // a later search has the results area
        if (found.empty()) {
            m_frame->showMessage(tr("No shared schemes found."), false);
            co_return;
        }
        std::vector<QWidget *> tiles;
        for (const protocol::CustomColorScheme &scheme : found)
            tiles.push_back(tileFor(scheme));
        m_frame->showTiles(tiles);
    } catch (...) {
        // A failed search that a later one has overtaken stays silent, so its error cannot replace
        // newer results.
        if (self && m_frame->isLatest(number))
            m_frame->showMessage(tr("Failed to load: ") + protocol::noticeText(std::current_exception()), true);
    }
}

QWidget *SharedSchemesGallery::tileFor(const protocol::CustomColorScheme &scheme)
{
    auto *tile = new QWidget;
    tile->setObjectName(QStringLiteral("schemeTile"));
    tile->setProperty("recordName", scheme.name);
    tile->setAttribute(Qt::WA_StyledBackground);
    // The selector names the tile alone. Labels are QWidgets too, so a rule for plain QWidget
    // would draw the border around each of them as well.
    tile->setStyleSheet(QStringLiteral("QWidget#schemeTile { background: white; border: 1px solid rgba(38, 42, 60, 30); border-radius: 10px; }"));
    auto *column = new QVBoxLayout(tile);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(0);
    column->addWidget(new ColorSchemePreview(paletteFromCustom(scheme), 74, tile));
    column->addSpacing(8);
    auto *name = new QLabel(tile);
    name->setObjectName(QStringLiteral("tileName"));
    QFont bold = name->font();
    bold.setWeight(QFont::DemiBold);
    name->setFont(bold);
    name->setText(name->fontMetrics().elidedText(scheme.name, Qt::ElideRight, 260));
    name->setToolTip(scheme.name);
    column->addWidget(name);
    auto *by = new QLabel(byLine(scheme.author ? std::optional(scheme.author->penName) : std::nullopt), tile);
    by->setObjectName(QStringLiteral("tileBy"));
    by->setStyleSheet(QStringLiteral("color: rgba(38, 42, 60, 0.6);"));
    column->addWidget(by);
    // Takes up the spare height, which keeps the button at the bottom edge of a taller tile.
    column->addStretch(1);
    auto *copy = new DialogButton(tr("Save a copy"), true, tile);
    copy->setObjectName(QStringLiteral("saveCopy"));
    column->addWidget(copy, 0, Qt::AlignRight);
    connect(copy, &QPushButton::clicked, this, [this, scheme, copy] { saveCopy(scheme, copy); });
    return tile;
}

// The scheme is taken by value so that the coroutine has its own: the button's lambda goes with
// the button, yet the name is read after the wait.
QCoro::Task<> SharedSchemesGallery::saveCopy(protocol::CustomColorScheme scheme, DialogButton *button)
{
    if (m_copying.contains(scheme.id))
        co_return;
    const QPointer<SharedSchemesGallery> self(this);
    // The button can go before the dialog does, so it is watched on its own.
    const QPointer<DialogButton> shown(button);
    m_copying.insert(scheme.id);
    button->setLoading(true);
    ProviderContainer &owner = container();
    QString notice;
    try {
        co_await customColorSchemesProvider.notifier(owner).saveCopy(scheme.id);
        notice = tr("Saved ") + u'"' + scheme.name + u'"' + tr(" to your schemes.");
    } catch (...) {
        notice = tr("Failed to save copy: ") + protocol::noticeText(std::current_exception());
    }
    if (!self)
        co_return;   // closed meanwhile: nothing to tell
    m_copying.remove(scheme.id);
    if (shown)
        shown->setLoading(false);
    showNotice(notice);
}

QCoro::Task<> SharedSchemesGallery::show(ProviderContainer &container, QWidget *parent)
{
    auto *gallery = new SharedSchemesGallery(container, parent);
    // Not awaited: a QCoro task starts at once and runs on by itself, so the dialog can open
    // before the first answer is in.
    gallery->search();   // every public scheme, before anything is typed
    co_await gallery->run();
}

} // namespace brevadine::app

#include "moc_shared_schemes_gallery.cpp"
