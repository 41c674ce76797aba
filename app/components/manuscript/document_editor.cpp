// app/components/manuscript/document_editor.cpp
#include "app/components/manuscript/document_editor.h"

#include "app/components/manuscript/editor_status_bar.h"
#include "app/components/manuscript/footnote_dialogs.h"
#include "app/components/manuscript/footnotes.h"
#include "app/components/manuscript/keys_applied.h"
#include "app/components/manuscript/manuscript_toolbar.h"
#include "app/components/manuscript/scene_editor_config.h"
#include "app/components/manuscript/scene_notices.h"
#include "app/components/manuscript/world_node_hover_cards.h"
#include "app/dialogs/scene_conflict_dialog.h"
#include "app/local/write_queue.h"
#include "app/platform/app_config.h"
#include "app/spell_check/spell_checked_rich_editor.h"
#include "app/state/live_reload.h"
#include "app/state/navigation_state.h"
#include "app/theme/appearance_state.h"
#include "app/theme/brevadine_colors.h"
#include "app/theme/brevadine_theme.h"
#include "richtext/editor/rich_editor.h"

#include <QApplication>
#include <QEasingCurve>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPropertyAnimation>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>

namespace brevadine::app {

using protocol::Uuid;

namespace {
constexpr int kCardMaxWidth = 950;
constexpr int kMobileWidth = 600;
constexpr int kTitleTop = 24;      // a scene title's margins
constexpr int kTitleBottom = 8;
const QColor kAreaColor = QColor::fromRgba(0xFFEDEEF8);
const QColor kCardBorder = QColor::fromRgba(0xFFC4C5DA);

// A translucent colour laid over an opaque one.
QColor over(QColor top, QColor below)
{
    const double alpha = top.alphaF();
    const auto mix = [alpha](int a, int b) { return int(std::lround(a * alpha + b * (1.0 - alpha))); };
    return QColor(mix(top.red(), below.red()), mix(top.green(), below.green()), mix(top.blue(), below.blue()));
}

// The card's fill, mixed once over the area's colour: a part of the card painted alone and a
// whole paint give the same pixels.
QColor cardFill()
{
    QColor translucent = QColor::fromRgba(0xFFF7F7FC);
    translucent.setAlpha(200);
    return over(translucent, kAreaColor);
}

// How tall a scene's stored text (its Delta JSON) will first be, without reading it: its
// characters, less the JSON's own, spread evenly over its lines, as many as its opening has for
// its length (a count over the whole of every scene would cost more than the rest of opening).
double storedTextHeight(const QString &stored, const richtext::LineHeightEstimate &estimate, double width)
{
    constexpr qsizetype kSample = 8192;
    const QStringView opening = QStringView(stored).left(kSample);
    const double breaks = double(opening.count(QLatin1String("\\n")));
    const double lines = std::max(1.0, breaks * double(stored.size()) / double(std::max<qsizetype>(1, opening.size())));
    const double characters = double(stored.size()) * 0.8;
    const double rows = std::max(1.0, std::ceil(characters / lines * estimate.averageCharWidth / width));
    return lines * rows * estimate.lineHeight;
}

// Words not known to be stored keep all their scene holds, whatever a save may do: a save can fail.
bool holdsWordsNotStored(const DocumentEditorState &state, const Uuid &sceneId)
{
    return state.isDirty(sceneId) || state.isSaving(sceneId) || state.saveError(sceneId) || state.hasConflict(sceneId);
}

QFont fontOf(const TextStyle &style)
{
    QFont font(style.family.isEmpty() ? QApplication::font().family() : style.family);
    font.setPixelSize(int(style.size));
    font.setWeight(QFont::Weight(style.weight));
    return font;
}
} // namespace

// The area behind the card, which it paints together with the card's fill, border and shadow:
// the card itself stays transparent. Every pixel is painted opaque, so nothing behind it is.
class DocumentEditor::Surface : public QWidget
{
public:
    Surface(QColor shadow, QWidget *parent) : QWidget(parent), m_shadow(shadow) { setAttribute(Qt::WA_OpaquePaintEvent); }
    void setCard(QWidget *card)
    {
        m_card = card;
        card->installEventFilter(this);
    }
    void setMobile(bool mobile)
    {
        m_mobile = mobile;
        update();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_card || (event->type() != QEvent::Resize && event->type() != QEvent::Move))
            return false;
        // The shadow and the rounded ends reach past the card, where its own repaint does not:
        // the rows about its ends, where they were and where they are, are painted anew.
        QRect before = m_card->geometry();
        if (event->type() == QEvent::Resize)
            before.setSize(static_cast<QResizeEvent *>(event)->oldSize());
        else
            before.moveTopLeft(static_cast<QMoveEvent *>(event)->oldPos());
        const int margin = int(kShownMargin);
        const QRect cards[] = {before, m_card->geometry()};
        for (const QRect &card : cards) {
            if (!card.isValid())
                continue;   // never shown before
            update(QRect(0, card.top() - margin, width(), 2 * margin));
            update(QRect(0, card.bottom() - margin, width(), 2 * margin));
        }
        return false;
    }

    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        const QColor fill = cardFill();
        if (!m_card) {
            painter.fillRect(event->rect(), kAreaColor);
            return;
        }
        const QRectF card = QRectF(m_card->geometry()).adjusted(0.5, 0.5, -0.5, -0.5);
        if (m_mobile) {
            painter.fillRect(event->rect(), kAreaColor);
            painter.fillRect(card, fill);
            return;
        }
        // Inside the card, away from its rounded border, the card is its fill alone: one opaque
        // rectangle. The shapes around it, as tall as the chapter, are drawn only into the parts
        // of the painted rectangle outside that, each clipped to its part.
        const QRect inside(int(std::ceil(card.left() + kCardRadius + 1)), int(std::ceil(card.top() + kCardRadius + 1)),
                           int(std::floor(card.width() - 2 * kCardRadius - 2)), int(std::floor(card.height() - 2 * kCardRadius - 2)));
        const QRect interior = inside.intersected(event->rect());
        if (!interior.isEmpty())
            painter.fillRect(interior, fill);
        for (const QRect &part : QRegion(event->rect()).subtracted(QRegion(interior))) {
            // Beside the card, well away from its ends, every row is the same: one row painted
            // once, then repeated down the part.
            if (part.top() > card.top() + kShownMargin && part.bottom() < card.bottom() - kShownMargin) {
                painter.drawTiledPixmap(part, besideCard(part, card, fill, painter.device()->devicePixelRatio()));
                continue;
            }
            painter.save();
            painter.setClipRect(part);
            paintAroundCard(painter, part, card, fill);
            painter.restore();
        }
    }

private:
    static constexpr double kCardRadius = 8;
    static constexpr double kShownMargin = 64;   // past the shadow's reach below the card (22 + 15)
    // One row beside the card from part's left to its right, painted as paintAroundCard paints it
    // there; kept while the card's sides and the part's columns stay where they are.
    const QPixmap &besideCard(const QRect &part, const QRectF &card, const QColor &fill, qreal ratio) const
    {
        const std::tuple key(part.left(), part.width(), card.left(), card.width(), ratio, m_shadow.rgba());
        if (m_rowKey == key && !m_row.isNull())
            return m_row;
        QImage row(QSize(part.width(), 1) * ratio, QImage::Format_ARGB32_Premultiplied);
        row.setDevicePixelRatio(ratio);
        const QRect rowPart(part.left(), int(std::floor(card.center().y())), part.width(), 1);
        QPainter rowPainter(&row);
        rowPainter.translate(-rowPart.topLeft());
        rowPainter.setClipRect(rowPart);
        paintAroundCard(rowPainter, rowPart, card, fill);
        rowPainter.end();
        m_row = QPixmap::fromImage(row);
        m_rowKey = key;
        return m_row;
    }

    // The area, the card's shadow and its outlined shape, in part of the surface.
    void paintAroundCard(QPainter &painter, const QRect &part, const QRectF &card, const QColor &fill) const
    {
        painter.fillRect(part, kAreaColor);
        // The card as tall as the chapter is cut a little beyond the part: the cut's corners and
        // the shadow's ends stay outside it.
        const QRectF painted = QRectF(part).adjusted(0, -kShownMargin, 0, kShownMargin);
        QRectF drawn = card;
        drawn.setTop(std::max(card.top(), painted.top()));
        drawn.setBottom(std::min(card.bottom(), painted.bottom()));
        if (drawn.height() <= 0)
            return;   // well above or below the card: the area's colour alone
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath cardShape;
        cardShape.addRoundedRect(drawn, kCardRadius, kCardRadius);
        QPainterPath outside;
        outside.addRect(painted.adjusted(-kShownMargin, -kShownMargin, kShownMargin, kShownMargin));
        painter.save();
        painter.setClipPath(outside.subtracted(cardShape), Qt::IntersectClip);   // the shadow stays outside the card
        // A soft shadow below the card: a few widening, fading layers instead of a blur pass.
        for (int layer = 0; layer < 6; ++layer) {
            const double spread = 4.0 + layer * 5.0;
            QColor tone = m_shadow;
            tone.setAlphaF(0.15 / 6.0);
            painter.setPen(Qt::NoPen);
            painter.setBrush(tone);
            painter.drawRoundedRect(drawn.translated(0, 22).adjusted(-spread / 2, -spread / 3, spread / 2, spread / 2),
                                    kCardRadius + spread / 2, kCardRadius + spread / 2);
        }
        painter.restore();
        painter.setBrush(fill);
        painter.setPen(QPen(kCardBorder, 1));
        painter.drawRoundedRect(drawn, kCardRadius, kCardRadius);
    }
    QColor m_shadow;
    QWidget *m_card = nullptr;
    mutable QPixmap m_row;   // besideCard()'s row, and what it was painted for
    mutable std::tuple<int, int, double, double, qreal, QRgb> m_rowKey;
    bool m_mobile = false;
};

DocumentEditor::DocumentEditor(DocumentEditorServices services, DocumentEditorInputs inputs, QWidget *parent)
    : QWidget(parent), m_container(*services.container)
{
    setObjectName(QStringLiteral("documentEditor"));
    const BrevadineColors colors = m_container.read(brevadineColorsProvider);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor::fromRgba(colors.midnight));
    setPalette(background);

    m_pressedKeys = std::make_shared<richtext::RichKeyboardListener>();
    m_state = new DocumentEditorState(std::move(services), std::move(inputs), this);
    m_toolbar = new ManuscriptToolbar(colors, this);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("writingSurface"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The view itself has no use for keys: a click on it, its scroll bar's too, leaves the keyboard
    // in the scene (onFocusChanged), where it would otherwise go to a host around the view.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_surface = new Surface(QColor::fromRgba(colors.midnight), m_scroll);
    m_card = new QWidget(m_surface);
    m_card->setObjectName(QStringLiteral("sceneCard"));
    m_card->setMaximumWidth(kCardMaxWidth);
    m_surface->setCard(m_card);
    auto *centre = new QHBoxLayout;
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addStretch(1);
    centre->addWidget(m_card, 1000);
    centre->addStretch(1);
    auto *outer = new QVBoxLayout(m_surface);
    outer->addLayout(centre);
    outer->addStretch(1);
    m_column = new QVBoxLayout(m_card);
    m_column->setSpacing(0);
    m_scroll->setWidget(m_surface);

    auto *divider = new QWidget(this);
    divider->setFixedHeight(2);
    m_statusBar = new EditorStatusBar(QColor::fromRgba(colors.midnight), QColor::fromRgba(colors.deepSlate),
                                      m_container.read(numberFormat), this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolbar);
    layout->addWidget(new SceneNoticeBar(*m_state, this));
    layout->addWidget(m_scroll, 1);
    layout->addWidget(divider);
    layout->addWidget(m_statusBar);

    m_state->setViewHooks(DocumentEditorViewHooks{
        .scrollToScene = [this](const Uuid &id) { scrollToScene(id); },
        .focusScene = [this](const Uuid &id) { focusScene(id); },
        .promptFootnoteText = [this](QString initial) { return promptFootnoteText(m_container, this, std::move(initial)); }});
    connect(m_state, &DocumentEditorState::changed, this, &DocumentEditor::refreshBars);
    connect(m_state, &DocumentEditorState::changed, this, &DocumentEditor::resumeIfLoaded);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int maximum) {
        if (m_pendingScroll && !m_scrollAnimation) {
            m_scroll->verticalScrollBar()->setValue(std::min(*m_pendingScroll, maximum));
            if (maximum >= *m_pendingScroll)
                m_pendingScroll.reset();
        }
        buildEditorsNearView();
    });
    // Before the view paints the scenes it scrolled to.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &DocumentEditor::buildEditorsNearView);
    connect(m_state, &DocumentEditorState::changed, this, [this] {
        sizeStandIns();   // scenes changed while unbuilt
        buildEditorsNearView();
    });
    // At once: a scene that loads in view is built before anything asks for it.
    connect(m_state, &DocumentEditorState::sceneLoaded, this, [this](const Uuid &id) {
        sizeStandIn(id);
        buildEditorsNearView();
    });
    m_hoverCards = new WorldNodeHoverCards(m_container, *m_state, m_state->clock(), this);
    connect(m_state, &DocumentEditorState::worldNodeLinksVisibleChanged, this, &DocumentEditor::restyleScenes);
    connect(m_state, &DocumentEditorState::worldNodeHoverCardDismissed, m_hoverCards, &WorldNodeHoverCards::hide);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { onFocusChanged(now); });
    auto *save = new QShortcut(QKeySequence::Save, this);
    save->setContext(Qt::WidgetWithChildrenShortcut);
    save->setAutoRepeat(true);
    connect(save, &QShortcut::activated, this, [this] {
        // Keys typed before the scene's text arrived are typed in first: a save now would keep
        // the text without them.
        if (m_resume && !m_heldKeys.empty())
            m_saveAfterResume = true;
        else
            m_state->saveFocusedSceneNow();
    });
    connect(m_toolbar, &ManuscriptToolbar::footnoteRequested, this, [this] { runFootnote(); });
    connect(m_state, &DocumentEditorState::sceneConflicted, this, [this](const Uuid &id) { askConflict(id); });
    connect(m_toolbar, &ManuscriptToolbar::distractionFreeToggled, this,
            [this] { distractionFreeModeProvider.notifier(m_container).toggle(); });
    m_distractionFreeWatch = m_container.listen(distractionFreeModeProvider, [this](const bool *, bool on) {
        m_toolbar->setDistractionFree(on);
    });
    m_toolbar->setDistractionFree(m_container.read(distractionFreeModeProvider));
    m_sceneNamesWatch = m_container.listen(showSceneNamesProvider, [this](const bool *, bool) { buildScenes(); });
    // A queue that runs (the signed-in application's): the bar tells a save still waiting in it.
    if (m_container.holds(writeQueueProvider))
        m_queueWatch = m_container.listen(writeQueueProvider, [this](const WriteQueueState *, const WriteQueueState &) { refreshStatus(); });

    buildScenes();
    applyLayout();
    refreshBars();
}

DocumentEditor::~DocumentEditor()
{
    // Deleting the scene editors moves the focus: the news must not walk the blocks being deleted.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    delete m_hoverCards;   // its card and its watch of the scene editors go before them
    m_toolbar->bind(nullptr, true);   // its buttons let go of the scene's controller first
    // The scene editors hold the state's controllers: they go first.
    for (auto &[id, block] : m_blocks)
        delete block.block;
    m_blocks.clear();
    delete m_state;
}

void DocumentEditor::setInputs(DocumentEditorInputs inputs)
{
    m_state->setInputs(std::move(inputs));
    // A refreshed project brings the same chapter again: the scene editors stay as they are, with
    // the keyboard, the caret and whatever the author is typing.
    if (blocksKey() == m_blocksKey)
        restyleScenes();
    else
        buildScenes();
    refreshBars();
}

richtext::RichEditor *DocumentEditor::sceneEditor(const Uuid &sceneId)
{
    return buildEditor(sceneId);
}

richtext::RichEditor *DocumentEditor::builtEditor(const Uuid &sceneId) const
{
    const auto it = m_blocks.find(sceneId);
    return it == m_blocks.end() ? nullptr : it->second.editor;
}

QString DocumentEditor::blocksKey() const
{
    QStringList parts;
    const std::optional<protocol::Chapter> &chapter = m_state->inputs().chapter;
    if (m_state->isChapterMode() && chapter)
        parts << QString::number(chapter->chapterNumber) << chapter->title;
    parts << QString::number(m_container.read(showSceneNamesProvider)) << QString::number(m_mobile);
    for (const protocol::Scene &scene : m_state->renderedScenes())
        parts << scene.id.toString() << scene.title;
    return parts.join(u'\x1f');
}

void DocumentEditor::buildScenes()
{
    const EditorPlace before = shownPlace();
    m_hoverCards->hide();
    // The old blocks go once the new ones are in and have the keyboard: a key typed meanwhile
    // always finds an editor.
    const std::map<Uuid, SceneBlock> old = std::exchange(m_blocks, {});
    delete m_header;
    m_header = nullptr;

    const BrevadineColors colors = m_container.read(brevadineColorsProvider);
    const BrevadineTheme theme = BrevadineTheme::lightEditorial(m_container.read(accentColorProvider), colors);
    const std::optional<protocol::Chapter> &chapter = m_state->inputs().chapter;
    if (m_state->isChapterMode() && chapter) {
        m_header = new QLabel(QString::number(chapter->chapterNumber) + QStringLiteral(". ") + chapter->title, m_card);
        m_header->setObjectName(QStringLiteral("chapterHeader"));
        m_header->setAlignment(Qt::AlignCenter);
        // Wrapped, not one line: a long title would widen the column past a narrow window.
        m_header->setWordWrap(true);
        m_header->setMinimumHeight(80);
        m_header->setFont(fontOf(theme.displayLarge));
        m_header->setStyleSheet(QStringLiteral("color: %1;").arg(QColor::fromRgba(colors.ink).name()));
        m_column->insertWidget(0, m_header);
    }
    m_titleFont = fontOf(theme.labelMedium);
    m_titleColor = withAlpha(theme.primary, 0.5);
    m_showNames = m_state->isChapterMode() && m_container.read(showSceneNamesProvider);
    for (const protocol::Scene &scene : m_state->renderedScenes()) {
        SceneBlock block;
        block.standIn = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);   // the card's fill shows
        m_column->addItem(block.standIn);
        m_blocks.emplace(scene.id, block);
    }
    m_blocksKey = blocksKey();
    m_lineEstimate.reset();   // the scenes' padding may have changed with the layout
    sizeStandIns();
    buildEditorsNearView();
    bindToolbar();
    if (before.focused && before.sceneId)
        focusScene(*before.sceneId);
    for (const auto &[id, block] : old) {
        if (block.standIn) {
            m_column->removeItem(block.standIn);
            delete block.standIn;
        }
        delete block.block;
    }
    if (!m_surface->focusProxy())
        m_surface->setFocusPolicy(Qt::NoFocus);   // its scene went with the old blocks
    if (!m_scroll->focusProxy())
        m_scroll->setFocusPolicy(Qt::NoFocus);
    if (!old.empty())
        restoreScroll(before.scroll);
}

richtext::RichEditor *DocumentEditor::buildEditor(const Uuid &sceneId)
{
    const auto it = m_blocks.find(sceneId);
    if (it == m_blocks.end())
        return nullptr;
    SceneBlock &block = it->second;
    if (block.editor)
        return block.editor;
    block.block = new QWidget(m_card);
    block.block->setObjectName(QStringLiteral("sceneBlock"));
    auto *column = new QVBoxLayout(block.block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (m_showNames) {
        const auto scene = std::ranges::find(m_state->renderedScenes(), sceneId, &protocol::Scene::id);
        block.title = new QLabel(scene == m_state->renderedScenes().end() ? QString() : scene->title, block.block);
        block.title->setObjectName(QStringLiteral("sceneTitle"));
        block.title->setAlignment(Qt::AlignHCenter);
        block.title->setWordWrap(true);
        block.title->setFont(m_titleFont);
        // A palette and margins, not a style sheet: a chapter has hundreds of titles.
        QPalette muted = block.title->palette();
        muted.setColor(QPalette::WindowText, m_titleColor);
        block.title->setPalette(muted);
        block.title->setContentsMargins(0, kTitleTop, 0, kTitleBottom);
        column->addWidget(block.title);
    }
    richtext::RichController &controller = m_state->controllerFor(sceneId);
    RichSpellChecker *checker = m_state->spellCheckerFor(sceneId);   // none when read-only
    block.editor = checker ? new SpellCheckedRichEditor(m_container, controller, sceneConfig(controller), checker, block.block)
                           : new richtext::RichEditor(controller, sceneConfig(controller), block.block);
    block.editor->setObjectName(QStringLiteral("sceneEditor"));
    // The scenes stand on the card: their own background is its fill, opaque, so that a key
    // repaints the scene alone and not the surface behind it.
    QPalette onCard = block.editor->palette();
    onCard.setColor(QPalette::Base, cardFill());
    block.editor->setPalette(onCard);
    block.editor->setProperty("sceneId", sceneId.toString());
    column->addWidget(block.editor);
    block.editor->rawEditor().installEventFilter(this);
    // The caret's reveal measures the view as the next frame shows it, its anchor held.
    block.editor->rawEditor().setSettleView([this] { holdAnchor(); });
    // In the stand-in's place at once: the view may paint before the layout's next pass.
    const QRect standing = block.standIn->geometry();
    const int index = m_column->indexOf(block.standIn);
    m_column->removeItem(block.standIn);
    delete std::exchange(block.standIn, nullptr);
    m_column->insertWidget(index, block.block);
    if (standing.isValid())
        block.block->setGeometry(standing.x(), standing.y(), standing.width(), block.block->sizeHint().height());
    block.block->show();   // now, not after the layout's next pass: it may take the keyboard at once
    if (std::exchange(block.laidOutHeight, false)) {
        // Given up before and coming back: laid out whole at its width at once, it is as tall as
        // its stand-in was. Laid out line by line from estimates as the author scrolls back
        // through it, each line coming into view would push the lines below it.
        block.block->layout()->activate();
        block.editor->rawEditor().layoutWhole();
    }
    m_hoverCards->watch(sceneId, block.editor);
    return block.editor;
}

void DocumentEditor::sizeStandIns()
{
    for (const auto &[id, block] : m_blocks)
        sizeStandIn(id);
}

void DocumentEditor::sizeStandIn(const Uuid &sceneId)
{
    const auto it = m_blocks.find(sceneId);
    if (it == m_blocks.end() || !it->second.standIn)
        return;
    SceneBlock &block = it->second;
    if (!m_lineEstimate) {
        // The scenes share their look: any scene's configuration tells it, best one already read.
        const auto read = std::ranges::find_if(m_blocks, [this](const auto &entry) { return !m_state->unreadText(entry.first); });
        richtext::RichController &any = m_state->controllerFor(read == m_blocks.end() ? sceneId : read->first);
        m_lineEstimate = std::make_unique<richtext::LineHeightEstimate>(richtext::RichEditor::lineHeightEstimate(sceneConfig(any)));
    }
    const double padding = m_mobile ? 12 : 18;   // as the scene editors are padded
    const int width = standInTextWidth();
    // A scene's text kept unread is not read for this: its lines are told from its stored form.
    const QString *unread = m_state->unreadText(sceneId);
    const richtext::Document *document = nullptr;
    if (!unread) {
        const richtext::RichController *controller = m_state->controller(sceneId);
        document = controller ? &controller->document() : nullptr;
    }
    const void *source = unread ? static_cast<const void *>(unread->constData()) : document;
    const qsizetype length = unread ? unread->size() : document ? document->length() : 0;
    if (!source || (block.estimated == source && block.estimatedLength == length && block.estimatedWidth == width))
        return;
    block.estimated = source;
    block.estimatedLength = length;
    block.estimatedWidth = width;
    block.laidOutHeight = false;
    const double lines = unread ? storedTextHeight(*unread, *m_lineEstimate, width) : m_lineEstimate->document(*document, width);
    const int title = m_showNames ? QFontMetrics(m_titleFont).height() + kTitleTop + kTitleBottom : 0;
    block.standIn->changeSize(0, title + int(std::ceil(2 * padding + lines)), QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_column->invalidate();
}

int DocumentEditor::standInTextWidth() const
{
    const QMargins column = m_column->contentsMargins();
    const QMargins surface = m_surface->layout()->contentsMargins();
    const int cardWidth = std::min(kCardMaxWidth, std::max(0, m_scroll->viewport()->width() - surface.left() - surface.right()));
    const double padding = m_mobile ? 12 : 18;   // as the scene editors are padded
    return std::max(200, cardWidth - column.left() - column.right() - int(2 * padding));
}

void DocumentEditor::releaseEditorsFarFromView()
{
    // Well beyond where editors are built, so that a scene at the edge is not built and given up
    // in turn as the author scrolls to and fro; measured as the building is, by the blocks'
    // heights, which the layout may not have placed yet.
    const int shown = m_scroll->viewport()->height();
    const int from = m_scroll->verticalScrollBar()->value() - 3 * shown;
    const int to = m_scroll->verticalScrollBar()->value() + 4 * shown;
    int y = columnTop();
    for (const protocol::Scene &scene : m_state->renderedScenes()) {
        const auto it = m_blocks.find(scene.id);
        if (it == m_blocks.end())
            continue;
        SceneBlock &block = it->second;
        const int height = block.block ? block.block->sizeHint().height() : block.standIn->sizeHint().height();
        const bool far = y + height < from || y > to;
        if (far && block.editor && !placedBetween(block, from, to) && mayRelease(scene.id, block))
            releaseEditor(block, height);
        // Its plain text, read for its checks and lines (a check may read it again after the
        // editor went), and its tree of lines, which only a layout walks, would each add a copy
        // of its words for every scene the author has passed; both are built again from its
        // operation list when read. A scene whose stored text is not read yet has neither, and
        // asking for its controller would read it; one holding words not stored is left as it is.
        if (far && !block.editor && !m_state->unreadText(scene.id) && !holdsWordsNotStored(*m_state, scene.id))
            if (const richtext::RichController *controller = m_state->controller(scene.id)) {
                controller->document().releasePlainText();
                controller->document().releaseTree();
            }
        y += height;
    }
}

bool DocumentEditor::placedBetween(const SceneBlock &block, int from, int to) const
{
    // The heights run ahead of the layout: a scene laid out anew grows its hint before the column
    // moves it, so the blocks above it can add up to far more than where it stands, in view.
    const QRect placed = block.block ? block.block->geometry() : QRect();
    if (!placed.isValid())
        return false;   // not placed yet: its height is all there is to go by
    const int top = m_card->y() + placed.y();
    return top + placed.height() >= from && top <= to;
}

int DocumentEditor::columnTop() const
{
    return m_card->y() + m_column->contentsMargins().top() + (m_header ? m_header->height() : 0);
}

bool DocumentEditor::mayRelease(const Uuid &sceneId, const SceneBlock &block) const
{
    if (holdsWordsNotStored(*m_state, sceneId))
        return false;
    // So do the caret, a selection and a composition, and a scene about to be resumed.
    if (m_state->focusedSceneId() == sceneId || (m_resume && m_resume->sceneId == sceneId))
        return false;
    const QWidget *focus = QApplication::focusWidget();
    if (focus && block.editor->isAncestorOf(focus))
        return false;
    richtext::RichRawEditor &raw = block.editor->rawEditor();
    return !raw.preedit().isActive() && raw.controller().selection().isCollapsed();
}

void DocumentEditor::releaseEditor(SceneBlock &block, int height)
{
    // The stand-in takes the block's place at the block's height: nothing around it moves, and
    // it keeps that height until the scene's text or width changes.
    block.standIn = new QSpacerItem(0, height, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_column->insertItem(m_column->indexOf(block.block), block.standIn);
    if (const QRect standing = block.block->geometry(); standing.height() == height)
        block.standIn->setGeometry(standing);   // where the view may measure it before the layout's next pass
    // The editor's look, which the controller keeps for it, goes with it: a scene's styles
    // for every scene passed would add up.
    richtext::RichController &controller = block.editor->controller();
    controller.setEditorConfig(nullptr);
    controller.setDocumentSearchProperties();
    const richtext::Document &document = controller.document();
    block.estimated = &document;
    block.estimatedLength = document.length();
    block.estimatedWidth = standInTextWidth();
    block.laidOutHeight = true;
    block.editor = nullptr;
    block.title = nullptr;
    delete std::exchange(block.block, nullptr);   // leaves the column with it
}

bool DocumentEditor::buildEditorsNearView()
{
    if (m_scrollAnimation && m_scrollAnimation->state() == QAbstractAnimation::Running)
        return false;   // the scenes where it stops are built then, not every one it passes
    const int shown = m_scroll->viewport()->height();
    const int from = m_scroll->verticalScrollBar()->value() - shown;
    const int to = m_scroll->verticalScrollBar()->value() + 2 * shown;
    // Where the blocks stand by their heights, which the layout may not have placed yet.
    int y = columnTop();
    std::vector<Uuid> near;
    for (const protocol::Scene &scene : m_state->renderedScenes()) {
        const auto it = m_blocks.find(scene.id);
        if (it == m_blocks.end())
            continue;
        if (y > to)
            break;
        const SceneBlock &block = it->second;
        const int height = block.block ? block.block->sizeHint().height() : block.standIn->sizeHint().height();
        if (y + height >= from && !block.editor && m_state->isLoaded(scene.id))
            near.push_back(scene.id);
        y += height;
    }
    for (const Uuid &id : near)
        buildEditor(id);
    releaseEditorsFarFromView();
    return !near.empty();
}

EditorPlace DocumentEditor::place() const
{
    // Not taken over yet (the scene's text is on its way): the author is still where that says,
    // whatever this editor's fresh scene shows meanwhile.
    if (m_resume)
        return *m_resume;
    EditorPlace here = shownPlace();
    if (here.focused && m_anchor && m_anchor->caret && m_anchor->sceneId == here.sceneId
        && m_anchor->offset == here.selection.extent())
        here.caretLineTop = m_anchor->y - (here.scroll - m_anchor->scroll);
    return here;
}

EditorPlace DocumentEditor::shownPlace() const
{
    EditorPlace here;
    here.sceneId = m_state->focusedSceneId();
    if (here.sceneId) {
        const richtext::RichEditor *editor = builtEditor(*here.sceneId);
        // The window's focus, which is the keyboard's again when the author comes back to it.
        const QWidget *focus = window()->focusWidget();
        here.focused = editor && focus && editor->isAncestorOf(focus);
        if (const richtext::RichController *controller = m_state->controller(*here.sceneId))
            here.selection = controller->selection();
    }
    here.scroll = m_scroll->verticalScrollBar()->value();
    return here;
}

void DocumentEditor::resumeAt(const EditorPlace &place)
{
    if (!place.sceneId || !m_blocks.contains(*place.sceneId))
        return;
    m_resume = place;
    m_state->onSceneFocused(*place.sceneId);
    if (place.focused) {
        if (isVisible())
            focusScene(*place.sceneId);
        else
            m_focusOnShow = true;
    }
    resumeIfLoaded();
}

void DocumentEditor::takeKeyboard(const Uuid &sceneId)
{
    const std::optional<Uuid> focused = m_state->focusedSceneId();
    if (focused && m_blocks.contains(*focused) && m_state->isLoaded(*focused)) {
        focusScene(*focused);   // where the author was: caret and scroll stay
        return;
    }
    EditorPlace start;
    start.sceneId = sceneId;
    start.focused = true;
    start.scroll = m_scroll->verticalScrollBar()->value();
    resumeAt(start);
}

void DocumentEditor::renameScene(const Uuid &from, const Uuid &to, std::optional<QString> tabId)
{
    if (!m_blocks.contains(from) || from == to)
        return;
    m_state->renameScene(from, to, std::move(tabId));
    renameBlock(from, to);
}

void DocumentEditor::continueHeldAs(const Uuid &sceneId, const protocol::Scene &made, int keptWords,
                                    std::optional<QString> tabId)
{
    if (!m_blocks.contains(sceneId) || sceneId == made.id || !m_state->isHeld(sceneId))
        return;
    m_state->continueHeldAs(sceneId, made, keptWords, std::move(tabId));
    renameBlock(sceneId, made.id);
    if (QLabel *title = m_blocks.at(made.id).title)
        title->setText(made.title);
    refreshBars();
}

void DocumentEditor::renameBlock(const Uuid &from, const Uuid &to)
{
    const auto it = m_blocks.find(from);
    if (it == m_blocks.end())
        return;
    if (const auto taken = m_blocks.find(to); taken != m_blocks.end()) {
        if (taken->second.standIn) {
            m_column->removeItem(taken->second.standIn);
            delete taken->second.standIn;
        }
        delete taken->second.block;
        m_blocks.erase(taken);
    }
    const SceneBlock block = it->second;
    m_blocks.erase(it);
    m_blocks.emplace(to, block);
    if (block.editor) {
        block.editor->setProperty("sceneId", to.toString());
        m_hoverCards->watch(to, block.editor);
    }
    if (m_resume && m_resume->sceneId == from)
        m_resume->sceneId = to;
    if (m_anchor && m_anchor->sceneId == from)
        m_anchor->sceneId = to;   // the caret's line stays where the author sees it
    if (m_revealCaret == from)
        m_revealCaret = to;
    m_blocksKey = blocksKey();   // the same blocks: the chapter read anew under the new id builds none
}

void DocumentEditor::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    watchFrames();
    if (std::exchange(m_focusOnShow, false) && m_resume && m_resume->sceneId)
        focusScene(*m_resume->sceneId);
}

void DocumentEditor::resumeIfLoaded()
{
    if (!m_resume || !m_state->isLoaded(*m_resume->sceneId) || std::exchange(m_resumeDue, true))
        return;
    // After the turn in which the scene loaded: its scroll to the scene has started by then.
    QTimer::singleShot(0, this, &DocumentEditor::resume);
}

void DocumentEditor::resume()
{
    m_resumeDue = false;
    const std::optional<EditorPlace> at = std::exchange(m_resume, std::nullopt);
    if (!at)
        return;
    if (richtext::RichController *controller = m_state->controller(*at->sceneId)) {
        const qsizetype last = std::max<qsizetype>(controller->document().length() - 1, 0);   // before the final line break
        const auto clamp = [last](qsizetype offset) { return std::clamp<qsizetype>(offset, 0, last); };
        controller->updateSelection(at->selection.withOffsets(clamp(at->selection.base()), clamp(at->selection.extent())));
    }
    richtext::RichEditor *editor = sceneEditor(*at->sceneId);
    const EditorPlace here = shownPlace();
    if (at->caretLineTop && here.focused && here.sceneId == at->sceneId) {
        // The caret's line goes back where the author saw it, not the old scroll value: the
        // scenes above may be longer or shorter now.
        if (m_scrollAnimation)
            m_scrollAnimation->stop();   // deletes itself
        m_pendingScroll.reset();
        QScrollBar *bar = m_scroll->verticalScrollBar();
        bar->setValue(std::min(at->scroll, bar->maximum()));
        m_anchor = Anchor{.sceneId = *at->sceneId, .offset = here.selection.extent(), .caret = true,
                          .y = std::clamp(*at->caretLineTop, 0, std::max(0, m_scroll->viewport()->height() - 1)),
                          .scroll = bar->value()};
        // Now, before the editor's own reveal of the caret measures the view: with the line in
        // place it has nothing to scroll.
        holdAnchor();
    } else {
        restoreScroll(at->scroll);
    }
    for (std::unique_ptr<QEvent> &key : std::exchange(m_heldKeys, {}))
        if (editor)
            QCoreApplication::sendEvent(&editor->rawEditor(), key.get());
    if (std::exchange(m_saveAfterResume, false))
        m_state->saveFocusedSceneNow();
}

void DocumentEditor::restoreScroll(int value)
{
    if (m_scrollAnimation)
        m_scrollAnimation->stop();   // deletes itself
    m_pendingScroll = value;
    QScrollBar *bar = m_scroll->verticalScrollBar();
    bar->setValue(std::min(value, bar->maximum()));
    if (bar->maximum() >= value)
        m_pendingScroll.reset();
    else   // the new text is laid out in the next passes; one that stays shorter keeps what fits
        QTimer::singleShot(1000, this, [this] { m_pendingScroll.reset(); });
}

bool DocumentEditor::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == m_frames && type == QEvent::UpdateRequest) {
        holdAnchor();   // before the window paints the frame
        return false;
    }
    if (!m_resume || (type != QEvent::KeyPress && type != QEvent::InputMethod))
        return QWidget::eventFilter(watched, event);
    richtext::RichEditor *editor = builtEditor(*m_resume->sceneId);
    if (!editor || watched != &editor->rawEditor())
        return QWidget::eventFilter(watched, event);
    // Typed into the scene before its text arrived: kept, and typed there once it has.
    m_heldKeys.emplace_back(event->clone());
    return true;
}

richtext::RichEditorConfig DocumentEditor::sceneConfig(richtext::RichController &controller)
{
    const BrevadineColors colors = m_container.read(brevadineColorsProvider);
    const SceneEditorLook look{.textColor = QColor::fromRgba(colors.storm),
                               .readOnly = m_state->inputs().readOnly,
                               .mobile = m_mobile,
                               .worldNodeLinks = m_state->worldNodeLinksVisible()};
    richtext::RichEditorConfig config = sceneEditorConfig(
        controller, look, [this](const QString &note) { showFootnote(m_container, this, note); },
        [this](const QString &value) { m_state->showWorldNodePopup(value); });
    config.keyboardListener = m_pressedKeys;
    return config;
}

void DocumentEditor::restyleScenes()
{
    // A new configuration restyles the editor in place: it keeps its focus, caret and scroll.
    for (auto &[id, block] : m_blocks)
        if (block.editor)   // the others take the configuration when they are built
            block.editor->setConfig(sceneConfig(block.editor->controller()));
}

void DocumentEditor::applyLayout()
{
    const bool mobile = width() > 0 && width() < kMobileWidth;
    const bool changed = mobile != m_mobile;
    m_mobile = mobile;
    m_surface->layout()->setContentsMargins(mobile ? QMargins() : QMargins(32, 24, 32, 36));
    m_column->setContentsMargins(mobile ? QMargins(0, 8, 0, 16) : QMargins(40, 32, 40, 40));
    m_surface->setMobile(mobile);
    if (changed)
        buildScenes();   // the scene editors' padding follows the layout
}

void DocumentEditor::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A view made shorter keeps the caret's line inside it.
    if (m_anchor && m_anchor->caret)
        m_anchor->y = std::max(0, std::min(m_anchor->y, m_scroll->viewport()->height() - m_anchor->height));
    applyLayout();
    sizeStandIns();
    buildEditorsNearView();
}

void DocumentEditor::bindToolbar()
{
    const std::optional<Uuid> focused = m_state->focusedSceneId();
    richtext::RichController *controller = focused ? m_state->controller(*focused) : nullptr;
    // A scene whose text has not arrived is read-only too: what the buttons did there would go.
    m_toolbar->bind(controller, controller && controller->readOnly());
}

void DocumentEditor::refreshBars()
{
    bindToolbar();
    refreshStatus();
}

void DocumentEditor::refreshStatus()
{
    const std::optional<Uuid> focused = m_state->focusedSceneId();
    // Read once, as the queue last told it: this runs at every key.
    const WriteQueueState queue = m_container.holds(writeQueueProvider) ? m_container.read(writeQueueProvider) : WriteQueueState();
    SceneStatus status;
    if (focused) {
        status.words = m_state->wordCount(*focused);
        status.lastSaved = m_state->lastSavedLabel(*focused);
        // Words on this device only were saved when they were queued: the server's stamp, which
        // another device's save may have moved meanwhile, is of a text they have yet to replace.
        if (const std::optional<protocol::Timestamp> queued = queuedSaveTime(queue.pending, *focused))
            status.lastSaved = DocumentEditorState::formatDateTime(queued);
        status.saving = m_state->isSaving(*focused);
    }
    // The save state speaks for the whole tab: a chapter's focused scene may be saved while
    // another one's words wait on a conflict or in the queue.
    std::vector<Uuid> shown;
    for (const protocol::Scene &scene : m_state->renderedScenes())
        shown.push_back(scene.id);
    if (focused && std::ranges::find(shown, *focused) == shown.end())
        shown.push_back(*focused);
    for (const Uuid &id : shown) {
        if (m_state->isDirty(id)) {
            status.unsaved = true;
            status.wordCountDiff += m_state->wordCountDiff(id);
        } else if (const std::optional<int> offered = m_state->offeredWordCountDiff(id)) {
            // The text shown is saved, but the words offered back beside it are not.
            status.unsaved = true;
            status.wordCountDiff += *offered;
        }
        status.conflicted = status.conflicted || m_state->hasConflict(id);
        if (!status.queued) {
            const std::string text = id.toString().toStdString();
            status.queued = std::ranges::any_of(queue.pending, [&text](const OperationEntry &entry) { return entry.savesScene(text); });
        }
    }
    m_statusBar->showStatus(status);
}

void DocumentEditor::scrollToScene(const Uuid &sceneId)
{
    const auto it = m_blocks.find(sceneId);
    if (it == m_blocks.end())
        return;
    if (m_resume && m_resume->sceneId == sceneId)
        return;   // the editor goes back to where the author was instead
    QScrollBar *bar = m_scroll->verticalScrollBar();
    const SceneBlock &block = it->second;
    const int top = block.block ? block.block->mapTo(m_surface, QPoint(0, 0)).y()
                                : m_card->mapTo(m_surface, block.standIn->geometry().topLeft()).y();
    const int target = std::min(top, bar->maximum());
    auto *animation = new QPropertyAnimation(bar, "value", this);
    m_scrollAnimation = animation;
    animation->setDuration(300);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->setStartValue(bar->value());
    animation->setEndValue(target);
    connect(animation, &QPropertyAnimation::finished, this, [this, sceneId] {
        buildEditorsNearView();
        // The scroll went to where the scene stood when it began: a selection made in it meanwhile
        // (a search hit far down the scene) is shown before the next frame, once the scenes built
        // on the way are laid out.
        m_revealCaret = sceneId;
        m_scroll->viewport()->update();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void DocumentEditor::watchFrames()
{
    QWidget *frames = window();
    if (frames == m_frames)
        return;
    if (m_frames)
        m_frames->removeEventFilter(this);
    m_frames = frames;
    m_frames->installEventFilter(this);
}

QRect DocumentEditor::blockRect(const SceneBlock &block) const
{
    QWidget *shown = m_scroll->viewport();
    if (block.block)
        return QRect(block.block->mapTo(shown, QPoint(0, 0)), block.block->size());
    return QRect(m_card->mapTo(shown, block.standIn->geometry().topLeft()), block.standIn->geometry().size());
}

std::optional<QRect> DocumentEditor::anchorLine(const Anchor &anchor)
{
    const auto it = m_blocks.find(anchor.sceneId);
    if (it == m_blocks.end())
        return std::nullopt;
    const SceneBlock &block = it->second;
    if (!anchor.offset)
        return blockRect(block);   // a block built since stands where its stand-in stood
    if (!block.editor)
        return std::nullopt;   // a line of an editor no longer there: nothing to measure it by
    richtext::RichRawEditor &raw = block.editor->rawEditor();
    if (raw.showsPlaceholder() || raw.renderEditor().childCount() == 0)
        return std::nullopt;
    raw.layoutShown();   // the heights the frame will paint
    const qsizetype last = std::max<qsizetype>(raw.controller().document().length() - 1, 0);
    const QRectF line = raw.renderEditor().getLocalRectForCaret({std::clamp<qsizetype>(*anchor.offset, 0, last)});
    const QPointF top = raw.viewport()->mapTo(m_scroll->viewport(), raw.fromEditor(line.topLeft()));
    return QRect(0, int(std::lround(top.y())), m_scroll->viewport()->width(), int(std::ceil(line.height())));
}

std::optional<DocumentEditor::Anchor> DocumentEditor::findAnchor()
{
    QWidget *shown = m_scroll->viewport();
    const int scroll = m_scroll->verticalScrollBar()->value();
    const EditorPlace here = shownPlace();
    if (here.focused) {
        Anchor caret{.sceneId = *here.sceneId, .offset = here.selection.extent(), .caret = true, .scroll = scroll};
        if (const std::optional<QRect> line = anchorLine(caret); line && line->bottom() >= 0 && line->top() < shown->height()) {
            caret.y = line->top();
            caret.height = line->height();
            // anchorLine() has laid the editor out: the row's start is read from the same layout.
            richtext::RichRawEditor &raw = builtEditor(caret.sceneId)->rawEditor();
            caret.length = raw.controller().document().length();
            const qsizetype offset = std::clamp<qsizetype>(*caret.offset, 0, std::max<qsizetype>(caret.length - 1, 0));
            const QRectF row = raw.renderEditor().getLocalRectForCaret({offset});
            caret.rowStart = raw.renderEditor().getPositionForOffset(QPointF(0, row.center().y())).offset;
            return caret;
        }
    }
    // The caret is elsewhere: the first line shown.
    for (const protocol::Scene &scene : m_state->renderedScenes()) {
        const auto it = m_blocks.find(scene.id);
        if (it == m_blocks.end())
            continue;
        const QRect box = blockRect(it->second);
        if (box.bottom() < 0)
            continue;
        Anchor first{.sceneId = scene.id, .y = box.top(), .height = box.height(), .scroll = scroll};
        if (richtext::RichEditor *editor = it->second.editor; editor && box.top() < 0) {
            richtext::RichRawEditor &raw = editor->rawEditor();
            const QPointF inEditor = raw.toEditor(raw.viewport()->mapFrom(shown, QPointF(0, 0)));
            Anchor line = first;
            line.offset = raw.renderEditor().childCount() > 0 ? std::optional(raw.renderEditor().getPositionForOffset(inEditor).offset)
                                                              : std::nullopt;
            if (const std::optional<QRect> at = line.offset ? anchorLine(line) : std::nullopt) {
                line.y = at->top();
                line.height = at->height();
                return line;
            }
        }
        return first;
    }
    return std::nullopt;
}

void DocumentEditor::settleLayouts()
{
    // The layouts the last changes asked for, from the scenes' blocks out to the scroll area (each
    // asks the next): the frame would show them half done. Only this surface's own.
    for (const auto &[id, block] : m_blocks)
        if (block.block)
            QCoreApplication::sendPostedEvents(block.block, QEvent::LayoutRequest);
    const std::array<QObject *, 4> outwards{m_card, m_surface, m_scroll->viewport(), m_scroll};
    for (QObject *level : outwards)
        QCoreApplication::sendPostedEvents(level, QEvent::LayoutRequest);
}

void DocumentEditor::holdAnchor()
{
    if (!isVisible()) {
        m_anchor.reset();
        return;
    }
    QScrollBar *bar = m_scroll->verticalScrollBar();
    const EditorPlace here = shownPlace();
    // The caret moved, or went: the author's doing, which the view follows.
    bool moved = m_anchor && m_anchor->caret
        && (!here.focused || here.sceneId != m_anchor->sceneId || here.selection.extent() != m_anchor->offset);
    // Where the author's own scrolling since the last frame has taken the line.
    int wanted = m_anchor ? m_anchor->y - (bar->value() - m_anchor->scroll) : 0;
    settleLayouts();
    if (m_revealCaret && !builtEditor(*m_revealCaret))
        m_revealCaret.reset();
    if (m_revealCaret && here.focused && here.sceneId == m_revealCaret) {
        // A selection made far from the view (a search hit) comes into it: the caret's line
        // becomes the anchor, inside the window, held there through the layouts of the scenes
        // built around it. Kept until the scene has the keyboard, which on a busy machine the
        // window may give it only some frames after the scroll has ended.
        m_revealCaret.reset();
        Anchor caret{.sceneId = *here.sceneId, .offset = here.selection.extent(), .caret = true, .scroll = bar->value()};
        const int shown = m_scroll->viewport()->height();
        const std::optional<QRect> line = anchorLine(caret);
        caret.y = line && line->top() >= 0 && line->bottom() < shown ? line->top() : shown / 3;
        m_anchor = caret;
        moved = false;
        wanted = caret.y;
    }
    std::optional<Anchor> held = m_anchor;
    if (moved && (held = formerCaretRow(here, wanted)))
        moved = false;
    for (int pass = 0; held && !moved && pass < 4; ++pass) {
        const std::optional<QRect> line = anchorLine(*held);
        if (!line || line->top() == wanted)
            break;
        const int before = bar->value();
        bar->setValue(before + line->top() - wanted);
        if (bar->value() == before)
            break;   // at an end of the chapter: nothing to scroll
        settleLayouts();   // of the scenes built near the new place
    }
    m_anchor = findAnchor();   // as the frame shows it
}

std::optional<DocumentEditor::Anchor> DocumentEditor::formerCaretRow(const EditorPlace &here, int wanted) const
{
    if (!m_anchor || !m_anchor->rowStart || !here.focused || here.sceneId != m_anchor->sceneId)
        return std::nullopt;   // the caret went to another scene, or away
    if (wanted < 0 || wanted + m_anchor->height > m_scroll->viewport()->height())
        return std::nullopt;   // a page or a search away: the editor's own scroll shows the caret
    const richtext::RichController *controller = m_state->controller(m_anchor->sceneId);
    if (!controller)
        return std::nullopt;
    // Text typed or deleted from the row's start on leaves the row where it starts; an edit
    // reaching above it (a line joined to the one before) moves the row, and the view follows.
    const qsizetype editStart = std::min(*m_anchor->offset, here.selection.start());
    if (controller->document().length() != m_anchor->length && editStart < *m_anchor->rowStart)
        return std::nullopt;
    Anchor row = *m_anchor;
    row.offset = m_anchor->rowStart;
    row.caret = false;
    return row;
}

void DocumentEditor::keepWithHeldKeys(QWidget &typing, const std::vector<std::unique_ptr<QKeyEvent>> &keys)
{
    for (const auto &[id, block] : m_blocks) {
        if (block.editor && (block.editor == &typing || block.editor->isAncestorOf(&typing))) {
            const richtext::RichController *controller = m_state->controller(id);
            if (!controller)
                return;
            std::vector<HeldKey> held;
            for (const std::unique_ptr<QKeyEvent> &key : keys)
                held.push_back(HeldKey{key->key(), key->text()});
            // The scene's controller lives as long as the scene that keeps this.
            m_state->keepCopyWithHeldKeys(id, [controller, held = std::move(held)] { return withKeysApplied(*controller, held); });
            return;
        }
    }
}

void DocumentEditor::focusScene(const Uuid &sceneId)
{
    if (richtext::RichEditor *editor = sceneEditor(sceneId))
        editor->setFocus(Qt::OtherFocusReason);
}

void DocumentEditor::onFocusChanged(QWidget *now)
{
    if (!now)
        return;
    for (const auto &[id, block] : m_blocks) {
        if (block.editor && (block.editor == now || block.editor->isAncestorOf(now))) {
            if (m_revealCaret != id)
                m_revealCaret.reset();   // the author went to another scene: the sought caret is not looked for
            // A click on a scene's title or between the scenes stops at the surface, which hands
            // the keyboard back to this scene: it would otherwise go to a host around the editor,
            // and what the author typed next would go nowhere.
            m_surface->setFocusProxy(&block.editor->rawEditor());
            m_surface->setFocusPolicy(Qt::ClickFocus);
            // A click on the scroll bar too: the keys typed after it would go nowhere.
            m_scroll->setFocusProxy(&block.editor->rawEditor());
            m_scroll->setFocusPolicy(Qt::ClickFocus);
            m_state->onSceneFocused(id);
            return;
        }
    }
}

QCoro::Task<> DocumentEditor::askConflict(Uuid sceneId)
{
    QPointer self(this);
    std::optional<QString> title;
    for (const protocol::Scene &scene : m_state->renderedScenes())
        if (scene.id == sceneId)
            title = scene.title;
    auto *dialog = new SceneConflictDialog(m_container, onlineConflictQuestion(title), tr("Keep my changes"), this);
    const BrevadineDialog::Result choice = co_await dialog->run();
    if (!self || !choice)
        co_return;   // the editor went first: its host queues the words, and the replay asks again
    const bool keepMine = *choice;
    bool settled = false;
    try {
        settled = co_await m_state->resolveConflict(sceneId, keepMine);
    } catch (const std::exception &error) {
        qWarning().noquote() << QStringLiteral("Could not settle the scene's conflict: ") + QString::fromUtf8(error.what());
        co_return;
    }
    if (!self || !settled || m_state->hasConflict(sceneId) || !m_state->inputs().tabId)
        co_return;
    // The version not kept is a snapshot now: the author is told which, and where to find it.
    const QString name = title.value_or(tr("The scene"));
    const QString text = keepMine
        ? tr("“%1” keeps your text. The other device's text is in the snapshot “Version from another device”: "
             "open Snapshots in the writing toolbar to see or restore it.").arg(name)
        : tr("“%1” shows the other device's text. Your words are in the snapshot “My version”: open Snapshots in "
             "the writing toolbar to see or restore them.").arg(name);
    liveReloadProvider.notifier(m_container).tell(*m_state->inputs().tabId, text, sceneId, true);
}

QCoro::Task<> DocumentEditor::runFootnote()
{
    const std::optional<Uuid> focused = m_state->focusedSceneId();
    richtext::RichController *controller = focused ? m_state->controller(*focused) : nullptr;
    if (!controller)
        co_return;
    try {
        co_await insertFootnote(*m_state, *controller);
    } catch (const std::exception &error) {
        qWarning().noquote() << QStringLiteral("Error adding footnote: ") + QString::fromUtf8(error.what());
    }
}

} // namespace brevadine::app
