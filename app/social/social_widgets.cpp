// app/social/social_widgets.cpp
#include "app/social/social_widgets.h"

#include "app/components/press_keys.h"
#include "app/components/snack_bar.h"
#include "app/dialogs/dialog_style.h"
#include "app/profile/avatar_circle.h"
#include "app/screens/startup_screens.h"
#include "app/social/social_texts.h"
#include "app/theme/appearance_state.h"
#include "app/theme/brevadine_colors.h"
#include "app/theme/theme_fonts.h"
#include "common/icons/icon.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace brevadine::app {

// Builds the widgets the community pages share, all coloured from one SocialLook that is read from
// the container's colour providers and then passed by reference. The free functions return widgets
// without a parent unless one is given, so the caller has to place them in a layout or under a
// parent. The interactive pieces hold no truth of their own: a press only runs the handler they
// were given, and the owner reports the outcome back through calls such as showOwnVote,
// setSelected or showFavourite. Several states are also written to dynamic properties and object
// names, by which they can be found from outside.
SocialLook SocialLook::of(ProviderContainer &container)
{
    const BrevadineColors colors = container.read(brevadineColorsProvider);
    const QColor ink = QColor::fromRgba(colors.ink);
    return SocialLook{.primary = QColor::fromRgba(container.read(accentColorProvider)), .ink = ink, .muted = withOpacity(ink, 0.6),
                      .rule = withOpacity(ink, 0.12), .band = QColor::fromRgba(0xFFF6F6FB)};
}

// Paints the tinted circle first and hands it over as the fallback, then asks for the image, so
// there is a picture to show before any load ends. Initials are drawn only without an address; a
// missing name then gives "?".
SocialAvatar::SocialAvatar(ProviderContainer &container, const std::optional<QString> &avatarUrl, const std::optional<QString> &name,
                           int size, QWidget *parent)
    : CoverImageView(parent)
{
    setObjectName(QStringLiteral("socialAvatar"));
    setFixedSize(size, size);
    setCornerRadius(size / 2.0);
    const QColor primary = QColor::fromRgba(container.read(accentColorProvider));
    if (!avatarUrl)
        m_initials = avatarInitials(name);
    // Twice the pixels with a device ratio of 2 keeps the circle sharp on dense screens, while the
    // drawing below still counts in widget units: for size 40 the pixmap is 80 by 80 and the
    // painter's area 40 by 40.
    QPixmap circle(size * 2, size * 2);
    circle.setDevicePixelRatio(2);
    circle.fill(Qt::transparent);
    QPainter painter(&circle);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(withOpacity(primary, 0.2), 1));
    painter.setBrush(withOpacity(primary, 0.1));
    // The half-unit inset keeps the one-unit outline, which is centred on the path, inside the
    // pixmap.
    painter.drawEllipse(QRectF(0.5, 0.5, size - 1, size - 1));
    if (!m_initials.isEmpty()) {
        QFont bold = font();
        // A font's pixel size must be above zero: size 40 gives 12, but size 3 would give 0
        // without the lower bound.
        bold.setPixelSize(std::max(1, int(size * 0.32)));
        bold.setBold(true);
        painter.setFont(bold);
        painter.setPen(primary);
        painter.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, m_initials);
    }
    // Painting ends before the pixmap is passed on, as a pixmap should not be copied while a
    // painter is active on it.
    painter.end();
    setFallback(circle);
    setProperty("initials", m_initials);
    if (avatarUrl)
        setAddress(avatarAddress(container, avatarUrl));
}

// The heading takes all spare width, which pushes `trailing` to the right edge. `trailing` may be
// null; otherwise the band becomes its parent and deletes it with itself.
QWidget *socialPageHeader(const SocialLook &look, const QString &icon, const QString &title, bool narrow, QWidget *trailing)
{
    auto *band = new QWidget;
    band->setObjectName(QStringLiteral("socialPageHeader"));
    band->setAttribute(Qt::WA_StyledBackground);
    // The selector names this one object, so the background and the bottom line do not spread to
    // the labels inside.
    band->setStyleSheet(QStringLiteral("QWidget#socialPageHeader { background: %1; border-bottom: 1px solid %2; }")
                            .arg(cssColor(look.band), cssColor(look.rule)));
    auto *row = new QHBoxLayout(band);
    const int side = narrow ? 16 : 32;
    row->setContentsMargins(side, 14, side, 14);
    row->setSpacing(10);
    auto *picture = new QLabel(band);
    picture->setPixmap(common::Icon(icon, look.ink, 24).pixmap());
    row->addWidget(picture);
    QLabel *heading = socialText(title, 20, look.ink, QFont::Bold, band);
    heading->setObjectName(QStringLiteral("pageTitle"));
    // Only the family changes; the size and weight set by socialText are carried over in the
    // copied font.
    QFont display = heading->font();
    display.setFamily(kDisplayFamily);
    heading->setFont(display);
    row->addWidget(heading, 1);
    if (trailing) {
        trailing->setParent(band);
        row->addWidget(trailing);
    }
    return band;
}

QWidget *socialDetailBar(const SocialLook &look, const QString &title, std::function<void()> back, QWidget *trailing)
{
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("socialDetailBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("QWidget#socialDetailBar { background: %1; border-bottom: 1px solid %2; }")
                           .arg(cssColor(look.band), cssColor(look.rule)));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 6, 8, 6);
    auto *arrow = new QToolButton(bar);
    arrow->setObjectName(QStringLiteral("backButton"));
    arrow->setIcon(common::Icon("arrow_back", look.ink, 22));
    arrow->setIconSize(QSize(22, 22));
    arrow->setAutoRaise(true);
    arrow->setToolTip(QObject::tr("Back"));
    arrow->setFocusPolicy(Qt::StrongFocus);
    // The handler is called without a check, so `back` must not be empty. With the bar as context,
    // the connection ends when the bar is destroyed.
    QObject::connect(arrow, &QToolButton::clicked, bar, [back = std::move(back)] { back(); });
    row->addWidget(arrow);
    QLabel *heading = socialText(QString(), 16, look.ink, QFont::Bold, bar);
    heading->setObjectName(QStringLiteral("detailBarTitle"));
    heading->setProperty("fullText", title);
    // An explicit minimum overrides the label's own, which would be the width of its text, so the
    // bar can still get narrow.
    heading->setMinimumWidth(40);
    // The cut is made once, at 360 pixels in the heading's own font, so it has to follow the font
    // setup in socialText. The whole title stays in the property and the tool tip.
    heading->setText(heading->fontMetrics().elidedText(title, Qt::ElideRight, 360));
    heading->setToolTip(title);
    row->addWidget(heading, 1);
    if (trailing) {
        trailing->setParent(bar);
        row->addWidget(trailing);
    }
    return bar;
}

// The handler receives the tag without the "#" that the chip displays. With an empty handler
// nothing is connected, and the chip takes neither focus nor the hand cursor.
TagChip::TagChip(const SocialLook &look, const QString &tag, std::function<void(const QString &)> onTap, QWidget *parent)
    : QPushButton(QStringLiteral("#") + tag, parent), m_tag(tag)
{
    setObjectName(QStringLiteral("tagChip"));
    setFlat(true);
    setCursor(onTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(onTap ? Qt::StrongFocus : Qt::NoFocus);
    // The transparent border holds the place of the focus border, so gaining focus changes a
    // colour and does not shift the text.
    setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border: 1px solid transparent; border-radius: 9px;"
                                 " padding: 1px 8px; font-size: 11px; }"
                                 " QPushButton:focus { border-color: %1; }")
                      .arg(cssColor(look.primary), cssColor(withOpacity(look.primary, 0.1))));
    // The handler is moved away here, so the cursor and focus choices that test it have to come
    // earlier.
    if (onTap)
        connect(this, &QPushButton::clicked, this, [this, onTap = std::move(onTap)] { onTap(m_tag); });
}

VoteRow::VoteRow(qint64 upvotes, qint64 downvotes, std::function<void(qint64)> vote, QWidget *parent)
    : QWidget(parent), m_up(new QToolButton(this)), m_down(new QToolButton(this)), m_upCount(new QLabel(QString::number(upvotes), this)),
      m_downCount(new QLabel(QString::number(downvotes), this))
{
    setObjectName(QStringLiteral("voteRow"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    m_up->setObjectName(QStringLiteral("voteUp"));
    m_down->setObjectName(QStringLiteral("voteDown"));
    m_upCount->setObjectName(QStringLiteral("upCount"));
    m_downCount->setObjectName(QStringLiteral("downCount"));
    m_up->setToolTip(tr("Vote up"));
    m_down->setToolTip(tr("Vote down"));
    for (QToolButton *arrow : {m_up, m_down}) {
        arrow->setAutoRaise(true);
        arrow->setIconSize(QSize(16, 16));
        arrow->setFocusPolicy(Qt::StrongFocus);
        arrow->setCursor(Qt::PointingHandCursor);
    }
    // Both arrows share one handler and differ only in the value passed, 1 or -1. A click changes
    // neither counts nor colours; pressing an arrow already chosen sends the same value again, and
    // its meaning is left to the handler.
    connect(m_up, &QToolButton::clicked, this, [vote] { vote(1); });
    connect(m_down, &QToolButton::clicked, this, [vote] { vote(-1); });
    row->addWidget(m_up);
    row->addWidget(m_upCount);
    row->addSpacing(6);
    row->addWidget(m_down);
    row->addWidget(m_downCount);
    // The arrows have no icons and the counts no style until this call, which draws the state
    // without a vote.
    showOwnVote(std::nullopt);
}

void VoteRow::setCounts(qint64 upvotes, qint64 downvotes)
{
    m_upCount->setText(QString::number(upvotes));
    m_downCount->setText(QString::number(downvotes));
}

// Redraws both sides from the one value, so at most one arrow is coloured. An empty value equals
// neither 1 nor -1 and leaves both muted, as does any other number. The counts are not touched;
// setCounts handles those.
void VoteRow::showOwnVote(std::optional<qint64> value)
{
    m_own = value;
    const QColor muted(0x80, 0x82, 0x99);
    const bool up = value == 1;
    const bool down = value == -1;
    m_up->setIcon(common::Icon(up ? "thumb_up" : "thumb_up_off_alt", up ? kVoteUp : muted, 16));
    m_down->setIcon(common::Icon(down ? "thumb_down" : "thumb_down_off_alt", down ? kVoteDown : muted, 16));
    m_upCount->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(cssColor(up ? kVoteUp : muted)));
    m_downCount->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(cssColor(down ? kVoteDown : muted)));
    // Setting an invalid QVariant removes the dynamic property, so no vote reads as no property at
    // all.
    setProperty("ownVote", value ? QVariant(qlonglong(*value)) : QVariant());
}

// The handler is called without a check, so it must not be empty. A tap does not select the tile;
// the owner calls setSelected on the tiles whose state changes.
SelectableTile::SelectableTile(const SocialLook &look, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_look(look), m_onTap(std::move(onTap))
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void SelectableTile::setSelected(bool selected)
{
    m_selected = selected;
    setProperty("selected", selected);
    update();
}

void SelectableTile::mouseReleaseEvent(QMouseEvent *event)
{
    // Acting on release, and only inside the tile, lets the author call off a press by dragging
    // away before letting go.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        m_onTap();
}

void SelectableTile::keyPressEvent(QKeyEvent *event)
{
    if (pressesFocusedItem(*event)) {
        m_onTap();
        return;
    }
    // Other keys go to the base class, which leaves them unaccepted so that the parent can handle
    // them.
    QWidget::keyPressEvent(event);
}

// Selection and focus are drawn separately, so a tile can show both. The tint is laid first, then
// the solid 3-pixel bar over its left edge, and the dashed frame last, on top of both.
void SelectableTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_selected) {
        painter.fillRect(rect(), withOpacity(m_look.primary, 0.08));
        painter.fillRect(QRect(0, 0, 3, height()), m_look.primary);
    }
    if (hasFocus()) {
        painter.setPen(QPen(withOpacity(m_look.primary, 0.6), 1, Qt::DashLine));
        // drawRect with a one-pixel pen covers one pixel more than the rectangle's width. In a
        // tile 100 wide the adjusted rectangle is 97 wide from 1, so the frame spans pixels 1 to
        // 98 and leaves one clear on each side.
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}

FavouriteStar::FavouriteStar(const SocialLook &look, std::function<void()> toggle, QWidget *parent) : QToolButton(parent), m_look(look)
{
    setObjectName(QStringLiteral("favouriteStar"));
    setAutoRaise(true);
    setIconSize(QSize(20, 20));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // A click leaves the star as it is; it changes only when the owner calls showFavourite.
    // `toggle` must not be empty.
    connect(this, &QToolButton::clicked, this, [toggle = std::move(toggle)] { toggle(); });
    showFavourite(false);
}

void FavouriteStar::showFavourite(bool favourite)
{
    m_favourite = favourite;
    setIcon(common::Icon(favourite ? "star" : "star_border", favourite ? kFavouriteGold : m_look.muted, 20));
    setToolTip(favourite ? tr("Remove from favorites") : tr("Add to favorites"));
    setProperty("favourite", favourite);
}

// The capitals are made in the text itself, and the letter spacing through the font. The one-pixel
// rule has the only stretch in the row, so it fills what the text leaves.
QWidget *socialSectionLabel(const SocialLook &look, const QString &text)
{
    auto *line = new QWidget;
    line->setObjectName(QStringLiteral("sectionLabel"));
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 8, 0, 4);
    row->setSpacing(10);
    QLabel *caps = socialText(text.toUpper(), 11, look.muted, QFont::Bold, line);
    caps->setObjectName(QStringLiteral("sectionLabelText"));
    QFont spaced = caps->font();
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    caps->setFont(spaced);
    row->addWidget(caps);
    auto *rule = new QWidget(line);
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: %1;").arg(cssColor(look.rule)));
    row->addWidget(rule, 1);
    return line;
}

QLabel *socialText(const QString &text, int pixels, const QColor &color, int weight, QWidget *parent)
{
    auto *made = new QLabel(text, parent);
    // Plain text keeps QLabel from guessing at rich text, so markup in a title or message appears
    // as typed.
    made->setTextFormat(Qt::PlainText);
    QFont font = made->font();
    font.setPixelSize(pixels);
    font.setWeight(QFont::Weight(weight));
    made->setFont(font);
    // The style sheet sets colours only, so callers can still change the font with setFont
    // afterwards, as the page header and section label do. The transparent background lets the
    // band or tile behind show through.
    made->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(cssColor(color)));
    return made;
}

QWidget *socialEmptyState(const SocialLook &look, const QString &icon, const QString &text, const QString &name)
{
    auto *page = new QWidget;
    page->setObjectName(name);
    auto *column = new QVBoxLayout(page);
    // The stretches share spare height one to two: with 300 pixels left over, 100 go above the
    // icon and 200 below the text, so the message sits above the middle.
    column->addStretch(1);
    auto *picture = new QLabel(page);
    picture->setPixmap(common::Icon(icon, withOpacity(look.ink, 0.25), 56).pixmap());
    column->addWidget(picture, 0, Qt::AlignHCenter);
    QLabel *message = socialText(text, 14, look.muted, QFont::Normal, page);
    message->setObjectName(QStringLiteral("emptyText"));
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    column->addWidget(message);
    column->addStretch(2);
    return page;
}

QWidget *socialSpinner(const SocialLook &look)
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("socialSpinner"));
    auto *column = new QVBoxLayout(page);
    column->addWidget(new ProgressRing(28, 3, look.muted, page), 0, Qt::AlignCenter);
    return page;
}

// The task is taken by value, so it lives in this coroutine until it ends. Its exception surfaces
// at the co_await, inside the try, and goes no further: whoever awaits this carries on the same
// way after success and failure and cannot tell them apart.
QCoro::Task<> runQuietly(QCoro::Task<> action)
{
    try {
        co_await std::move(action);
    } catch (...) {
        // the page shows nothing: the lists stay as they were
    }
}

QLabel *socialErrorText(const QString &text, const QString &name)
{
    QLabel *error = socialText(text, 13, kVoteDown);
    error->setObjectName(name);
    error->setAlignment(Qt::AlignCenter);
    error->setWordWrap(true);
    return error;
}

SpinnerButton::SpinnerButton(const QString &text, QColor spinnerColor, QWidget *parent)
    : QPushButton(text, parent), m_text(text), m_spinner(new ProgressRing(14, 2, spinnerColor, this))
{
    m_spinner->hide();
}

// The caption is kept in m_text, so clearing the shown text loses nothing and the end of the busy
// state restores it. Repeated calls with the same value do no harm.
void SpinnerButton::setBusy(bool busy)
{
    m_busy = busy;
    setText(busy ? QString() : m_text);
    m_spinner->setVisible(busy);
    // Centres the spinner by hand, as no layout holds it: 14 wide in a button 120 wide, it starts
    // at x 53. resizeEvent repeats this when the button's size changes.
    if (busy)
        m_spinner->move((width() - m_spinner->width()) / 2, (height() - m_spinner->height()) / 2);
}

void SpinnerButton::setLabel(const QString &text)
{
    m_text = text;
    // While busy, the new caption only waits in m_text; setBusy(false) shows it.
    if (!m_busy)
        setText(text);
}

void SpinnerButton::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    m_spinner->move((width() - m_spinner->width()) / 2, (height() - m_spinner->height()) / 2);
}

// The badge comes without text or colours; showBlogStatus gives it both and can be called again
// whenever the status changes.
QLabel *blogStatusBadge(QWidget *parent)
{
    auto *badge = new QLabel(parent);
    badge->setObjectName(QStringLiteral("statusBadge"));
    badge->setTextFormat(Qt::PlainText);
    // At 22 high, the corner radius of 11 in showBlogStatus makes the ends full half circles.
    badge->setFixedHeight(22);
    badge->setAlignment(Qt::AlignCenter);
    return badge;
}

void showBlogStatus(QLabel *badge, bool published)
{
    const QColor color = published ? kVoteUp : QColor::fromRgba(0xFFE07B00);
    badge->setText(published ? QObject::tr("Published") : QObject::tr("Draft"));
    badge->setProperty("published", published);
    // One colour serves all three parts: full for the text, a tenth of its strength for the fill
    // and about a third for the border.
    badge->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid %3; border-radius: 11px;"
                                        " padding: 0 10px; font-size: 11px; font-weight: 700; }")
                             .arg(color.name(), cssColor(withOpacity(color, 0.10)), cssColor(withOpacity(color, 0.35))));
}

void showFailureNotice(QWidget *anyWidget, const QString &text)
{
    SnackBar::show(anyWidget, text, 0xFF8A4A4A);
}

} // namespace brevadine::app

#include "moc_social_widgets.cpp"
