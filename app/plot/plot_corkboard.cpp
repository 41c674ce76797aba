// app/plot/plot_corkboard.cpp
#include "app/plot/plot_corkboard.h"

#include "app/components/sprite_cache.h"
#include "app/components/wrapped_lines.h"
#include "app/theme/theme_fonts.h"
#include "app/plot/plot_menu_entry.h"
#include "app/plot/plot_structure.h"
#include "app/dialogs/edit_plot_scene_dialog.h"
#include "app/theme/brevadine_colors.h"
#include "common/icons/icon.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace brevadine::app {
namespace {

constexpr int kCardPadding = 12;
// Heads, cards, placeholders and "Add scene" tiles share this width, so a column lines up without
// its layout stretching anything.
constexpr int kColumnWidth = SceneIndexCard::kWidth;

QColor white(double opacity)
{
    QColor color(Qt::white);
    color.setAlphaF(float(opacity));
    return color;
}

// Replaces the colour's alpha instead of multiplying it, so an accent that is already translucent
// ends up at exactly the given opacity.
QColor tinted(QColor color, double opacity)
{
    color.setAlphaF(float(opacity));
    return color;
}

QFont pixelFont(int pixels, QFont::Weight weight = QFont::Normal)
{
    QFont font;
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

// Text is measured in one place and painted in another with these fonts. Both sides have to use
// the same function, or the fixed heights and right-aligned widths no longer fit what is drawn.
QFont titleFont() { return pixelFont(14, QFont::Bold); }
QFont smallFont() { return pixelFont(11); }
QFont summaryFont() { return pixelFont(12); }

// The painted column head: "CHAPTER n", the act badge, the title and the count line.
class ChapterHead final : public QWidget
{
public:
    // All text is prepared once, because the height depends on how the title wraps and the chapter
    // of a head does not change; new inputs build new heads.
    ChapterHead(const protocol::PlotChapter &chapter, QColor accent, QWidget *parent) : QWidget(parent), m_accent(std::move(accent))
    {
        setObjectName(QStringLiteral("chapterHead"));
        m_number = QObject::tr("CHAPTER ") + QString::number(chapter.chapterNumber);
        m_act = chapter.actLabel.value_or(QString()).toUpper();
        m_title = WrappedLines(chapter.title, displayFont(18), kColumnWidth, 2);
        const std::vector<protocol::PlotScene> scenes = scenesInOrder(chapter);
        m_count = scenes.size() == 1 ? QObject::tr("1 scene") : QString::number(scenes.size()) + QObject::tr(" scenes");
        // A chapter whose scenes add up to no target shows the scene count alone, not a target of
        // zero.
        if (const qint64 target = targetTotal(scenes); target >= 1)
            m_count += QStringLiteral(" · ") + compactCount(target) + QObject::tr(" target");
        setFixedWidth(kColumnWidth);
        // The sum follows paintEvent from top to bottom: a 24 pixel number band, a gap of 6, the
        // title, 4, the count line and 10 below. A title of two 22 pixel lines gives 88 plus the
        // count line's height. A changed offset there needs the same change here.
        setFixedHeight(24 + 6 + m_title.lineCount() * m_title.lineHeight() + 4 + QFontMetrics(summaryFont()).height() + 10);
        setAccessibleName(m_number + u' ' + chapter.title);
    }
    [[nodiscard]] const QString &countText() const { return m_count; }
    [[nodiscard]] const QString &actText() const { return m_act; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QFont number = pixelFont(11, QFont::Bold);
        // Set before the number is measured further down, so that the badge starts after the
        // spaced letters and not on top of them.
        number.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
        painter.setFont(number);
        painter.setPen(m_accent);
        painter.drawText(QRect(0, 0, width(), 24), Qt::AlignVCenter | Qt::AlignLeft, m_number);
        int x = QFontMetrics(number).horizontalAdvance(m_number) + 8;
        if (!m_act.isEmpty()) {
            const QFont badge = pixelFont(10, QFont::Bold);
            // Keeps 32 pixels free at the right, where chapterColumn lays the 24 pixel menu button
            // over the head. On a head 260 wide with x at 100 the badge gets at most 128, and a
            // longer label is elided within it.
            const int w = std::min(QFontMetrics(badge).horizontalAdvance(m_act) + 12, width() - x - 32);
            const QRectF box(x, 4, w, 16);
            painter.setPen(Qt::NoPen);
            painter.setBrush(tinted(m_accent, 0.18));
            painter.drawRoundedRect(box, 4, 4);
            painter.setFont(badge);
            painter.setPen(m_accent.lighter(130));
            painter.drawText(box, Qt::AlignCenter, QFontMetrics(badge).elidedText(m_act, Qt::ElideRight, w - 8));
        }
        // Starts at 30, the 24 of the number band plus the gap of 6. The returned y is the bottom
        // of the title, so the count line moves down with a second title line.
        const int y = m_title.paint(painter, 0, 30, Qt::white);
        painter.setFont(summaryFont());
        painter.setPen(white(0.55));
        // This form of drawText takes the baseline, not the top edge, hence the added ascent.
        painter.drawText(0, y + 4 + QFontMetrics(summaryFont()).ascent(), m_count);
    }

private:
    QColor m_accent;
    QString m_number;
    QString m_act;
    WrappedLines m_title;
    QString m_count;
};

// A dashed-outline tile with an add icon: the end of a column or of the strip.
class AddTile final : public QAbstractButton
{
public:
    // The large form puts the icon above the label and ends the strip; the small one puts them
    // side by side and ends a column.
    AddTile(const QString &label, QColor accent, QSize size, bool large, QWidget *parent)
        : QAbstractButton(parent), m_accent(std::move(accent)), m_large(large)
    {
        setText(label);
        setFixedSize(size);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // QAbstractButton presses on Space by itself; Return and Enter are added here, and other
        // keys still have to reach the base class.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            click();
        else
            QAbstractButton::keyPressEvent(event);
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(tinted(m_accent, hasFocus() || underMouse() ? 0.9 : 0.5), 1.2));
        painter.setBrush(hasFocus() || underMouse() ? QBrush(tinted(m_accent, 0.08)) : QBrush(Qt::NoBrush));
        // Inset by half the pen's 1.2 width, so the whole stroke falls inside the widget and is
        // not cut at its edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.6, 0.6, -0.6, -0.6), 8, 8);
        const QFont font = pixelFont(13, QFont::DemiBold);
        painter.setFont(font);
        const int textWidth = QFontMetrics(font).horizontalAdvance(text());
        if (m_large) {
            // Icon and label are placed around the middle: in a tile 120 high the icon covers 30
            // to 62 and the text 68 to 88.
            common::Icon("add", m_accent, 32).paint(painter, QRectF((width() - 32) / 2.0, height() / 2.0 - 30, 32, 32));
            painter.setPen(m_accent);
            painter.drawText(QRect(0, height() / 2 + 8, width(), 20), Qt::AlignCenter, text());
        } else {
            // The 24 is the 18 pixel icon plus a gap of 6, so icon and text are centred as one
            // block: 76 pixels of text make a block 100 wide.
            const int x = (width() - textWidth - 24) / 2;
            common::Icon("add", m_accent, 18).paint(painter, QRectF(x, (height() - 18) / 2.0, 18, 18));
            painter.setPen(m_accent);
            painter.drawText(QRect(x + 24, 0, textWidth + 2, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
        }
    }

private:
    QColor m_accent;
    bool m_large;
};

// A divider's turned label, which is the button of its menu, over its line.
class DividerLabel final : public MenuButton
{
public:
    // Books get a wider label than parts, and a filled pill where a part has an outlined one. The
    // minimum height set here is a floor that bookDivider and partDivider raise to suit the
    // viewport.
    DividerLabel(QString text, QColor accent, bool book, QWidget *parent)
        : MenuButton(parent), m_text(std::move(text)), m_accent(std::move(accent)), m_book(book)
    {
        setText(m_text);
        setFixedWidth(book ? 32 : 28);
        setMinimumHeight(180);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QFont font = pixelFont(11, QFont::Bold);
        // The length along the strip's height is the text plus 26, at most 220. Text 100 wide
        // gives 126; text 300 wide gives 220 and is elided to the 200 left between the two
        // paddings of 10.
        const int labelLength = std::min(QFontMetrics(font).horizontalAdvance(m_text) + 26, 220);
        const QRectF pill(2, 0, width() - 4, labelLength);
        painter.setPen(m_book ? Qt::NoPen : QPen(tinted(m_accent, 0.6), 1));
        painter.setBrush(m_book ? tinted(m_accent, 0.18) : white(0.06));
        painter.drawRoundedRect(pill, 6, 6);
        if (hasFocus()) {
            painter.setPen(QPen(tinted(m_accent, 0.9), 1.5));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(pill.adjusted(1, 1, -1, -1), 6, 6);
        }
        // The line below is drawn in plain widget coordinates, so the turn has to be undone after
        // the text.
        painter.save();
        painter.translate(pill.center());
        painter.rotate(-90);   // reads from bottom to top
        painter.setFont(font);
        painter.setPen(m_book ? m_accent.lighter(140) : Qt::white);
        // With the origin at the pill's centre and the axes turned, width and height trade places:
        // the box is as wide as the pill is tall. Centring it on the origin makes it cover the
        // pill exactly.
        const QRectF turned(-labelLength / 2.0, -pill.width() / 2, labelLength, pill.width());
        painter.drawText(turned.adjusted(10, 0, -10, 0), Qt::AlignCenter,
                         QFontMetrics(font).elidedText(m_text, Qt::ElideRight, labelLength - 20));
        painter.restore();
        const double lineWidth = m_book ? 2 : 1;
        // Runs from 8 pixels below the pill to the bottom of the widget: 240 high with a pill of
        // 126, the line starts at 134 and is 106 long.
        painter.fillRect(QRectF((width() - lineWidth) / 2, labelLength + 8, lineWidth, height() - labelLength - 8),
                         tinted(m_accent, m_book ? 0.25 : 0.18));
    }

private:
    QString m_text;
    QColor m_accent;
    bool m_book;
};

} // namespace

MenuButton::MenuButton(QWidget *parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // Mouse, Space and the click() made for Return all arrive through clicked, so the menu has a
    // single way of opening.
    connect(this, &QAbstractButton::clicked, this, &MenuButton::openMenu);
}

QMenu *MenuButton::shownMenu() const
{
    return m_menu;
}

void MenuButton::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        click();
    else
        QAbstractButton::keyPressEvent(event);
}

void MenuButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (hasFocus() || underMouse()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(white(hasFocus() ? 0.18 : 0.1));
        painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
    // The icon is limited to the button's size and centred in it: 18 pixels in a 24 pixel button
    // leave 3 on each side.
    const QSize side = iconSize().boundedTo(size());
    icon().paint(&painter, QRect(QPoint((width() - side.width()) / 2, (height() - side.height()) / 2), side));
}

// Builds a fresh menu each time it opens, and closes a menu still held first. The new one is a
// child of the button and deletes itself when closed, so menus do not pile up, and one still open
// goes with its button when the strip is rebuilt.
void MenuButton::openMenu()
{
    if (m_menu)
        m_menu->close();
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("plotMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Qt leaves tooltips of menu entries off unless they are asked for.
    menu->setToolTipsVisible(true);
    menu->setStyleSheet(QStringLiteral("QMenu { background: #1E2243; border: 1px solid #33385E; border-radius: 6px; padding: 4px 0; "
                                       "color: #F2EBDD; font-size: 13px; } QMenu::item { padding: 6px 18px 6px 10px; } "
                                       "QMenu::item:selected { background: #33385E; } QMenu::icon { padding-left: 8px; } "
                                       "QMenu::separator { height: 1px; background: #4A4F75; margin: 4px 0; }"));
    // Entries have to be in before popup(), which sizes and places the menu by its contents.
    // Without a builder the menu stays empty.
    if (m_build)
        m_build(*menu);
    m_menu = menu;
    // popup() returns at once, unlike exec(), so no nested event loop runs here while the strip
    // may be rebuilt. The menu hangs from the button's lower left corner.
    menu->popup(mapToGlobal(QPoint(0, height())));
}

BeatTag::BeatTag(QString beat, QColor color, QWidget *parent) : QWidget(parent), m_beat(std::move(beat)), m_color(std::move(color))
{
    setFixedSize(sizeHint());
}

QSize BeatTag::sizeHint() const
{
    return {QFontMetrics(pixelFont(10, QFont::Black)).horizontalAdvance(m_beat) + 12, 18};
}

// Draws a tag without a widget, so cards can paint theirs directly, and returns the width used.
// The painter keeps the tag's font, pen and brush afterwards; a caller sets its own before drawing
// on.
int BeatTag::paint(QPainter &painter, const QPointF &topLeft, const QString &beat, const QColor &color)
{
    const QFont font = pixelFont(10, QFont::Black);
    const int w = QFontMetrics(font).horizontalAdvance(beat) + 12;
    const QRectF box(topLeft, QSizeF(w, 18));
    painter.setPen(Qt::NoPen);
    painter.setBrush(tinted(color, 0.12));
    painter.drawRoundedRect(box, 4, 4);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(box, Qt::AlignCenter, beat);
    return w;
}

void BeatTag::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter, QPointF(0, 0), m_beat, m_color);
}

// The text is wrapped once, as neither the scene nor the width changes later. The size comes last
// because sizeHint reads the wrapped lines. An absent or empty summary leaves its lines empty, and
// the card then has no gap for it.
SceneIndexCard::SceneIndexCard(protocol::PlotScene scene, QColor accent, std::shared_ptr<SpriteCache> frames, QWidget *parent)
    : QAbstractButton(parent), m_scene(std::move(scene)), m_accent(std::move(accent)), m_frames(std::move(frames))
{
    setObjectName(QStringLiteral("sceneIndexCard"));
    setText(m_scene.title);
    setAccessibleName(QObject::tr("Scene ") + QString::number(m_scene.sceneNumber) + u' ' + m_scene.title);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    const int inner = kWidth - 2 * kCardPadding;
    m_titleLines = WrappedLines(m_scene.title, titleFont(), inner, 2);
    if (m_scene.summary && !m_scene.summary->isEmpty())
        m_summaryLines = WrappedLines(*m_scene.summary, summaryFont(), inner, 3);
    setFixedSize(sizeHint());
}

// Adds up the same steps that paintCard takes. A 17 pixel title line without a summary gives 12 +
// 18 + 6 + 17 + 8 + 18 + 12 = 91; three summary lines of 15 add 49 and make it 140. Both functions
// have to change together, or the footer leaves the card.
QSize SceneIndexCard::sizeHint() const
{
    int h = kCardPadding + 18 + 6 + m_titleLines.lineCount() * m_titleLines.lineHeight();
    if (!m_summaryLines.isEmpty())
        h += 4 + m_summaryLines.lineCount() * m_summaryLines.lineHeight();
    h += 8 + 18 + kCardPadding;
    return {kWidth, h};
}

void SceneIndexCard::setSelected(bool selected)
{
    // The board passes a selection change to every card it has built; returning early leaves a
    // repaint to the ones whose state differs.
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void SceneIndexCard::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void SceneIndexCard::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void SceneIndexCard::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        click();
    else
        QAbstractButton::keyPressEvent(event);
}

// A scroll frame shows dozens of cards, each of translucent rounded fills and wrapped text; the
// card's own data never changes (a new scene makes a new card), so it is drawn once per look and
// size into a picture that the frames copy.
void SceneIndexCard::paintEvent(QPaintEvent *)
{
    const double dpr = devicePixelRatioF();
    // The key has to name whatever can alter the drawing: size, pixel ratio (1.5 becomes 150),
    // selection, hover, focus and font. A new influence on paintCard that is missing here would
    // leave the old picture on screen. Scene and accent are left out because they are fixed for
    // the card's life.
    const QString look = QString::number(width()) + u'x' + QString::number(height()) + u'@' + QString::number(qRound(dpr * 100)) + u'|'
                         + QLatin1Char(m_selected ? 's' : '-') + QLatin1Char(m_hovered ? 'h' : '-') + QLatin1Char(hasFocus() ? 'f' : '-')
                         + u'|' + font().key();
    if (m_pictureLook != look || m_picture.isNull()) {
        // Sized in device pixels, so a card of 200 by 140 at ratio 1.5 gets 300 by 210 and stays
        // sharp. Setting the ratio lets paintCard go on using logical coordinates. The fill is
        // needed because a new QImage holds undefined pixels.
        m_picture = QImage((QSizeF(size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
        m_picture.setDevicePixelRatio(dpr);
        m_picture.fill(Qt::transparent);
        QPainter into(&m_picture);
        // A painter on an image does not start with the widget's font, as one on the widget does.
        into.setFont(font());
        paintCard(into);
        m_pictureLook = look;
    }
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), m_picture);
}

void SceneIndexCard::paintCard(QPainter &painter) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_frames) {
        // The frame picture is shared among cards, so its key holds just what paintFrame looks at
        // besides the size: one letter for the state and the accent. Selected wins over hovered,
        // and hover and focus share a letter, exactly as the branches there do. A new state needs
        // a change in both places.
        const QString look = QLatin1Char(m_selected ? 's' : m_hovered || hasFocus() ? 'h' : '-') + QString::number(m_accent.rgba(), 16);
        m_frames->paint(painter, QRectF(rect()), look, [this](QPainter &into) { paintFrame(into); });
    } else {
        paintFrame(painter);
    }
    const int inner = kWidth - 2 * kCardPadding;
    int y = kCardPadding;
    painter.setPen(Qt::NoPen);
    painter.setBrush(plotSceneStatusColor(m_scene.status, BrevadineColors{}));
    // The 8 pixel dot sits 5 below the top of the 18 pixel row, which centres it; the text starts
    // 14 to the right, past the dot and a gap of 6.
    painter.drawEllipse(QRectF(kCardPadding, y + 5, 8, 8));
    painter.setFont(smallFont());
    painter.setPen(white(0.55));
    painter.drawText(QRect(kCardPadding + 14, y, inner - 14, 18), Qt::AlignVCenter | Qt::AlignLeft,
                     QObject::tr("Scene ") + QString::number(m_scene.sceneNumber));
    if (m_scene.beatTag && !m_scene.beatTag->isEmpty()) {
        // The tag is aligned to the right but painted from its left edge, so its width is needed
        // beforehand. Font and padding have to match those in BeatTag::paint, or the tag misses
        // the card's margin.
        const int w = QFontMetrics(pixelFont(10, QFont::Black)).horizontalAdvance(*m_scene.beatTag) + 12;
        BeatTag::paint(painter, QPointF(kWidth - kCardPadding - w, y), *m_scene.beatTag, m_accent.lighter(130));
    }
    y += 18 + 6;
    y = m_titleLines.paint(painter, kCardPadding, y, Qt::white);
    if (!m_summaryLines.isEmpty())
        y = m_summaryLines.paint(painter, kCardPadding, y + 4, white(0.6));
    y += 8;
    painter.setFont(smallFont());
    painter.setPen(white(0.55));
    // The footer is filled from the right: the target takes its width plus a gap of 8, and the
    // name gets what is left. A target 40 wide moves the limit 48 to the left, and a long name is
    // elided there instead of running into the number.
    int right = kWidth - kCardPadding;
    if (m_scene.targetWordCount) {
        const QString target = compactCount(*m_scene.targetWordCount) + u'w';
        const int w = QFontMetrics(smallFont()).horizontalAdvance(target);
        painter.drawText(QRect(right - w, y, w, 18), Qt::AlignVCenter | Qt::AlignRight, target);
        right -= w + 8;
    }
    if (m_scene.povCharacter && !m_scene.povCharacter->isEmpty()) {
        common::Icon("person", white(0.55), 14).paint(painter, QRectF(kCardPadding, y + 2, 14, 14));
        const int x = kCardPadding + 18;
        painter.drawText(QRect(x, y, right - x, 18), Qt::AlignVCenter | Qt::AlignLeft,
                         QFontMetrics(smallFont()).elidedText(*m_scene.povCharacter, Qt::ElideRight, right - x));
    }
}

// The shadow, the body and the border: what the card's state and size alone decide.
void SceneIndexCard::paintFrame(QPainter &painter) const
{
    // Leaves two pixels at the bottom against one elsewhere: the shadow is moved down by 1.5 and
    // still ends half a pixel inside the card.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -2);
    // A soft shadow under the frosted card.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 40));
    painter.drawRoundedRect(box.translated(0, 1.5), 8, 8);
    QColor border = white(0.12);
    QColor fill = white(0.10);
    double borderWidth = 1;
    if (m_selected) {
        border = tinted(m_accent, 0.6);
        fill = tinted(m_accent, 0.15);
        borderWidth = 2;
    } else if (m_hovered || hasFocus()) {
        border = white(0.25);
        fill = white(0.14);
    }
    painter.setBrush(QColor(0x1A, 0x1E, 0x42));   // what the blur would show of the dark body
    painter.drawRoundedRect(box, 8, 8);
    painter.setBrush(fill);
    painter.setPen(QPen(border, borderWidth));
    // Half the border's width goes inwards, so the outer edge of the stroke meets the body's edge
    // whether the border is 1 or 2 wide.
    painter.drawRoundedRect(box.adjusted(borderWidth / 2, borderWidth / 2, -borderWidth / 2, -borderWidth / 2), 8, 8);
}

PlotCorkboard::PlotCorkboard(QWidget *parent)
    : QWidget(parent), m_scroll(new QScrollArea(this)), m_cardFrames(std::make_shared<SpriteCache>(4LL * 1024 * 1024))
{
    setObjectName(QStringLiteral("plotCorkboard"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
    m_scroll->setObjectName(QStringLiteral("corkboardStrip"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The content is therefore not sized by the scroll area; setInputs and buildNearColumns have
    // to resize it themselves whenever its layout's size changes.
    m_scroll->setWidgetResizable(false);
    // Transparent by its palette, not a style sheet: one on the strip would restyle each of its
    // thousands of cards as it is made.
    m_scroll->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    connect(m_scroll->horizontalScrollBar(), &QScrollBar::valueChanged, this, &PlotCorkboard::buildNearColumns);
    m_scroll->viewport()->installEventFilter(this);   // a strip built while hidden gets its cards once it has a size
    for (QScrollBar *bar : {m_scroll->horizontalScrollBar(), m_scroll->verticalScrollBar()})
        bar->setStyleSheet(QStringLiteral("QScrollBar { background: transparent; width: 10px; height: 10px; }"
                                          "QScrollBar::handle { background: #33FFFFFF; border-radius: 4px; min-width: 40px; min-height: 40px; }"
                                          "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }"
                                          "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }"));
}

// Rebuilds the whole strip: books in order with their chapters, then the loose chapters, then the
// "New chapter" tile. Only heads, dividers and placeholders are made here; buildNearColumns fills
// in the cards. The scroll position is carried over.
void PlotCorkboard::setInputs(PlotViewInputs inputs)
{
    m_inputs = std::move(inputs);
    // Read before the old content is taken out, because without content the bars have no range and
    // lose their values.
    const int x = m_scroll->horizontalScrollBar()->value();
    const int y = m_scroll->verticalScrollBar()->value();
    m_cards.clear();
    m_pending.clear();
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("corkboardRow"));
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(40, 24, 40, 32);
    row->setSpacing(0);
    row->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    for (const protocol::PlotBook &book : m_inputs.books) {
        row->addWidget(bookDivider(book), 0, Qt::AlignTop);
        addScope(row, m_inputs.chaptersForBook(book.id), m_inputs.partsForBook(book.id));
    }
    addScope(row, m_inputs.chapters, m_inputs.parts);
    auto *addChapter = new AddTile(tr("New chapter"), m_inputs.accentColor, QSize(220, 120), true, nullptr);
    addChapter->setObjectName(QStringLiteral("addChapterTile"));
    connect(addChapter, &QAbstractButton::clicked, this, [this] { m_inputs.onCreateChapter(std::nullopt); });
    auto *tileBox = new QWidget;
    auto *tileColumn = new QVBoxLayout(tileBox);
    tileColumn->setContentsMargins(0, 60, 0, 0);
    tileColumn->addWidget(addChapter);
    tileColumn->addStretch();
    row->addWidget(tileBox, 0, Qt::AlignTop);
    content->adjustSize();
    // Widens nothing, but makes the content at least as high as the viewport: a strip of 500 in a
    // viewport of 700 becomes 700 high.
    content->resize(content->sizeHint().expandedTo(QSize(0, m_scroll->viewport()->height())));
    // takeWidget() hands ownership back, so the old content has to be deleted here. On the first
    // call it returns null, which delete accepts.
    delete m_scroll->takeWidget();
    m_scroll->setWidget(content);
    content->setAutoFillBackground(false);   // the scroll area fills what it is given: the dark body shows through
    // The ranges come from the new content, so the old position can be set only now; if the strip
    // became shorter, the bar clamps it.
    m_scroll->horizontalScrollBar()->setValue(x);
    m_scroll->verticalScrollBar()->setValue(y);
    // Called outright because the bar signals only a changed value: a strip that stays at 0 would
    // otherwise get no cards.
    buildNearColumns();
}

// Replaces placeholders by real cards for columns in or near the view, and drops those columns
// from the waiting list. It runs after a rebuild, on sideways scrolling and on a resize, and costs
// little once nothing is waiting.
void PlotCorkboard::buildNearColumns()
{
    // One viewport width is added on either side: a view 1000 wide prepares columns from -1000 to
    // 2000, so cards are ready before a scroll reaches them.
    const QRect seen = m_scroll->viewport()->rect().adjusted(-m_scroll->viewport()->width(), 0, m_scroll->viewport()->width(), 0);
    // The predicate does the building itself. True means the column is finished or gone and leaves
    // the list; false keeps it for a later call.
    std::erase_if(m_pending, [&](PendingColumn &waiting) {
        if (!waiting.column)
            return true;
        if (!m_scroll->viewport()->isAncestorOf(waiting.column))
            return false;   // the strip is being placed in the scroll area: its scroll signal comes first
        const QRect at(waiting.column->mapTo(m_scroll->viewport(), QPoint(0, 0)), waiting.column->size());
        if (!at.intersects(seen))
            return false;
        auto *layout = static_cast<QVBoxLayout *>(waiting.column->layout());
        // Cards go in where the placeholder stands, after the head and before the "Add scene"
        // tile. With the head at 0 and the placeholder at 1, three cards take 1, 2 and 3 in scene
        // order and push the placeholder to 4.
        int index = layout->indexOf(waiting.placeholder);
        // Each card shown lays out every shown layout above it, the whole strip's row too: the
        // column is laid out once, after its last card.
        layout->setEnabled(false);
        for (const protocol::PlotScene &scene : waiting.scenes) {
            auto *card = new SceneIndexCard(scene, m_inputs.accentColor, m_cardFrames, waiting.column);
            card->setSelected(m_inputs.selectedSceneId && scene.id.toString() == *m_inputs.selectedSceneId);
            connect(card, &QAbstractButton::clicked, this, [this, id = scene.id.toString()] { m_inputs.onSelectScene(id); });
            layout->insertWidget(index++, card);
            // A child added to a parent that is already visible stays hidden until it is shown.
            card->show();
            m_cards.emplace_back(card);
        }
        layout->removeWidget(waiting.placeholder);   // a layout turned off would not see it go
        delete waiting.placeholder;
        layout->setEnabled(true);
        layout->activate();
        return true;
    });
    // The placeholders only estimated the height, so the content is measured again after real
    // cards replaced them. Before the first setInputs there is no content to size.
    if (QWidget *content = m_scroll->widget())
        content->resize(content->sizeHint().expandedTo(QSize(0, m_scroll->viewport()->height())));
}

bool PlotCorkboard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        QMetaObject::invokeMethod(this, &PlotCorkboard::buildNearColumns, Qt::QueuedConnection);   // after the layout placed the columns
    return QWidget::eventFilter(watched, event);
}

// The stored id is updated first: columns still waiting read it when their cards are made, so a
// scene selected before its card exists comes up highlighted.
void PlotCorkboard::setSelectedSceneId(const std::optional<QString> &sceneId)
{
    m_inputs.selectedSceneId = sceneId;
    for (const QPointer<SceneIndexCard> &card : m_cards)
        if (card)
            card->setSelected(sceneId && card->scene().id.toString() == *sceneId);
}

// Lays out one book, or the loose remainder of the plot: every part's divider with its chapters,
// then the chapters without a part. With parts A and B and chapters 1 in A, 2 in none, 3 in B and
// 4 in A, the order is A, 1, 4, B, 3, 2. A part without chapters still shows its divider, and so
// its menu.
void PlotCorkboard::addScope(QHBoxLayout *row, const PlotChapters &chapters, const PlotParts &parts)
{
    for (const protocol::PlotPart &part : parts) {
        row->addWidget(partDivider(part), 0, Qt::AlignTop);
        for (const protocol::PlotChapter &chapter : chapters)
            if (chapter.plotPartId == part.id)
                row->addWidget(chapterColumn(chapter), 0, Qt::AlignTop);
    }
    // A chapter naming a part this scope does not hold is shown with the ungrouped ones, never lost.
    for (const protocol::PlotChapter &chapter : chapters)
        if (!chapter.plotPartId || std::ranges::none_of(parts, [&](const protocol::PlotPart &part) { return part.id == *chapter.plotPartId; }))
            row->addWidget(chapterColumn(chapter), 0, Qt::AlignTop);
}

QWidget *PlotCorkboard::bookDivider(const protocol::PlotBook &book)
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("bookDivider"));
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 12, 0);
    auto *label = new DividerLabel(tr("BOOK ") + QString::number(book.bookNumber) + QStringLiteral(": ") + book.title,
                                   m_inputs.accentColor, true, box);
    label->setObjectName(QStringLiteral("bookDividerLabel"));
    label->setToolTip(book.title);
    // Follows the viewport's height at the time of building, less 64, but not below 240: a view of
    // 700 gives 636, one of 250 gives 240.
    label->setMinimumHeight(std::max(240, m_scroll->viewport()->height() - 64));
    // The builder and its entries hold copies of the book, since the reference passed in points
    // into inputs that the next setInputs replaces. The callbacks are looked up in m_inputs when
    // an entry is chosen.
    label->setMenuBuilder([this, book](QMenu &menu) {
        addPlotMenuEntry(menu, this, QStringLiteral("post_add"), tr("New Chapter"), [this, book] { m_inputs.onCreateChapter(book.id); });
        addPlotMenuEntry(menu, this, QStringLiteral("create_new_folder"), tr("New Part"), [this, book] { m_inputs.onCreatePart(book.id); });
        addPlotMenuEntry(menu, this, QStringLiteral("edit"), tr("Rename"), [this, book] { m_inputs.onRenameBook(book); });
        addPlotMenuEntry(menu, this, QStringLiteral("delete_outline"), tr("Delete"), [this, book] { m_inputs.onDeleteBook(book); }, true);
    });
    layout->addWidget(label);
    return box;
}

QWidget *PlotCorkboard::partDivider(const protocol::PlotPart &part)
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("partDivider"));
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 12, 0);
    auto *label = new DividerLabel(tr("PART · ") + part.title, m_inputs.accentColor, false, box);
    label->setObjectName(QStringLiteral("partDividerLabel"));
    label->setToolTip(part.title);
    label->setMinimumHeight(std::max(240, m_scroll->viewport()->height() - 64));
    label->setMenuBuilder([this, part](QMenu &menu) {
        // Hands over the whole part, where the book's menu passes just an id.
        addPlotMenuEntry(menu, this, QStringLiteral("post_add"), tr("New Chapter"), [this, part] { m_inputs.onAddChapterToPart(part); });
        addPlotMenuEntry(menu, this, QStringLiteral("edit"), tr("Rename"), [this, part] { m_inputs.onRenamePart(part); });
        addPlotMenuEntry(menu, this, QStringLiteral("delete_outline"), tr("Delete"), [this, part] { m_inputs.onDeletePart(part); });
    });
    layout->addWidget(label);
    return box;
}

// Makes a column that is complete except for its cards: the head with its menu, a placeholder and
// the "Add scene" tile. buildNearColumns relies on this shape, casting the layout to QVBoxLayout
// and looking for the placeholder in it.
QWidget *PlotCorkboard::chapterColumn(const protocol::PlotChapter &chapter)
{
    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("chapterColumn"));
    column->setProperty("chapterId", chapter.id.toString());
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 20, 0);
    layout->setSpacing(12);
    auto *head = new ChapterHead(chapter, m_inputs.accentColor, column);
    head->setProperty("countText", head->countText());
    head->setProperty("actText", head->actText());
    auto *menuButton = new MenuButton(head);
    menuButton->setObjectName(QStringLiteral("chapterMenuButton"));
    menuButton->setToolTip(tr("Chapter options"));
    menuButton->setIcon(common::Icon("more_vert", white(0.7), 18));
    menuButton->setIconSize(QSize(18, 18));
    // Placed by hand over the head's top right corner, because the head is painted and has no
    // layout. ChapterHead keeps its badge clear of this spot.
    menuButton->setGeometry(kColumnWidth - 24, 0, 24, 24);
    const bool labelled = chapter.actLabel && !chapter.actLabel->isEmpty();
    menuButton->setMenuBuilder([this, chapter, labelled](QMenu &menu) {
        addPlotMenuEntry(menu, this, QStringLiteral("edit"), tr("Rename"), [this, chapter] { m_inputs.onRenameChapter(chapter); });
        addPlotMenuEntry(menu, this, QStringLiteral("label"), labelled ? tr("Change act label") : tr("Set act label"),
                 [this, chapter] { m_inputs.onSetActLabel(chapter); });
        addPlotMenuEntry(menu, this, QStringLiteral("drive_file_move"), tr("Move to part…"), [this, chapter] { m_inputs.onMoveChapterToPart(chapter); });
        menu.addSeparator();
        addPlotMenuEntry(menu, this, QStringLiteral("delete_outline"), tr("Delete"), [this, chapter] { m_inputs.onDeleteChapter(chapter); }, true);
    });
    layout->addWidget(head);
    // The cards come when the column first nears the view: until then a space of about their height.
    const std::vector<protocol::PlotScene> scenes = scenesInOrder(chapter);
    auto *pending = new QWidget(column);
    pending->setObjectName(QStringLiteral("pendingCards"));
    // Allows 112 pixels a scene, so five scenes hold 560. The strip's height is then roughly right
    // before any card exists; a chapter without scenes gets no height.
    pending->setFixedSize(kColumnWidth, int(scenes.size()) * 112);
    layout->addWidget(pending);
    m_pending.push_back(PendingColumn{column, pending, scenes});
    auto *addScene = new AddTile(tr("Add scene"), m_inputs.accentColor, QSize(kColumnWidth, 56), false, column);
    addScene->setObjectName(QStringLiteral("addSceneTile"));
    connect(addScene, &QAbstractButton::clicked, this, [this, chapter] { m_inputs.onCreateScene(chapter); });
    layout->addWidget(addScene);
    // Takes up spare height at the bottom, so the head, the cards and the tile stay together at
    // the top.
    layout->addStretch();
    return column;
}

} // namespace brevadine::app

#include "moc_plot_corkboard.cpp"
