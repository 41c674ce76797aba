// app/social/social_widgets.h: the pieces the community pages share: the avatar circle with its
// initials, the header band, tag chips, the vote row, section labels and the page's colours.
#pragma once

#include "app/components/cover_image.h"
#include "app/providers/provider_container.h"

#include <QPushButton>
#include <QToolButton>

#include <QCoroTask>

#include <functional>
#include <optional>

class QLabel;

namespace brevadine::app {

// The colours every community page reads once when it is built.
struct SocialLook
{
    QColor primary;
    QColor ink;
    QColor muted;
    QColor rule;
    QColor band;
    static SocialLook of(ProviderContainer &container);
};

inline const QColor kVoteUp = QColor::fromRgba(0xFF2E7D32);
inline const QColor kVoteDown = QColor::fromRgba(0xFFC62828);
inline const QColor kFavouriteGold = QColor::fromRgba(0xFFD4A93A);

// The shared avatar circle: the image when the author has an address (a failed load leaves the
// tinted circle empty), else the initials of the name.
class SocialAvatar : public CoverImageView
{
    Q_OBJECT
public:
    SocialAvatar(ProviderContainer &container, const std::optional<QString> &avatarUrl, const std::optional<QString> &name,
                 int size, QWidget *parent = nullptr);
    [[nodiscard]] QString initials() const { return m_initials; }
private:
    QString m_initials;   // empty when an image address is given
};

// The light band with its rule at the top of a page: icon, bold title, then `trailing` at the right.
[[nodiscard]] QWidget *socialPageHeader(const SocialLook &look, const QString &icon, const QString &title, bool narrow,
                                        QWidget *trailing = nullptr);

// The narrow layout's top bar over a detail: back arrow, the title cut with an ellipsis, then `trailing`.
[[nodiscard]] QWidget *socialDetailBar(const SocialLook &look, const QString &title, std::function<void()> back,
                                       QWidget *trailing = nullptr);

// "#tag" on a tinted chip; a press runs the handler (none: the chip does nothing).
class TagChip : public QPushButton
{
    Q_OBJECT
public:
    TagChip(const SocialLook &look, const QString &tag, std::function<void(const QString &)> onTap, QWidget *parent = nullptr);
    [[nodiscard]] QString tag() const { return m_tag; }
private:
    QString m_tag;
};

// Up arrow, up count, down arrow, down count; the own vote colours its arrow.
class VoteRow : public QWidget
{
    Q_OBJECT
public:
    VoteRow(qint64 upvotes, qint64 downvotes, std::function<void(qint64)> vote, QWidget *parent = nullptr);
    void showOwnVote(std::optional<qint64> value);
    void setCounts(qint64 upvotes, qint64 downvotes);
    [[nodiscard]] QToolButton *upButton() const { return m_up; }
    [[nodiscard]] QToolButton *downButton() const { return m_down; }
    [[nodiscard]] std::optional<qint64> ownVote() const { return m_own; }
private:
    QToolButton *m_up;
    QToolButton *m_down;
    QLabel *m_upCount;
    QLabel *m_downCount;
    std::optional<qint64> m_own;
};

// A row of a list that the author picks with a click, Enter or Space; highlighted while selected.
class SelectableTile : public QWidget
{
    Q_OBJECT
public:
    SelectableTile(const SocialLook &look, std::function<void()> onTap, QWidget *parent = nullptr);
    void setSelected(bool selected);
    [[nodiscard]] bool isSelected() const { return m_selected; }
protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
private:
    SocialLook m_look;
    std::function<void()> m_onTap;
    bool m_selected = false;
};

// A star that toggles a favourite: filled and gold for one, an outline otherwise.
class FavouriteStar : public QToolButton
{
    Q_OBJECT
public:
    FavouriteStar(const SocialLook &look, std::function<void()> toggle, QWidget *parent = nullptr);
    void showFavourite(bool favourite);
    [[nodiscard]] bool isFavourite() const { return m_favourite; }
private:
    SocialLook m_look;
    bool m_favourite = false;
};

// The small letter-spaced capitals with a rule filling the rest of the line.
[[nodiscard]] QWidget *socialSectionLabel(const SocialLook &look, const QString &text);

// A plain-text label of the given pixel size and weight.
[[nodiscard]] QLabel *socialText(const QString &text, int pixels, const QColor &color, int weight = 400, QWidget *parent = nullptr);

// The centred message of a list in place of its items: an icon over a text.
[[nodiscard]] QWidget *socialEmptyState(const SocialLook &look, const QString &icon, const QString &text, const QString &name);

// The centred spinner of a list still loading.
[[nodiscard]] QWidget *socialSpinner(const SocialLook &look);

// Runs a quick action whose failure shows nothing (a star, a vote, a moderation decision).
QCoro::Task<> runQuietly(QCoro::Task<> action);

// A red, centred, wrapped error text.
[[nodiscard]] QLabel *socialErrorText(const QString &text, const QString &name);

// A button that, while busy, shows a small spinner in place of its text; its owner disables it meanwhile.
class SpinnerButton : public QPushButton
{
    Q_OBJECT
public:
    SpinnerButton(const QString &text, QColor spinnerColor, QWidget *parent = nullptr);
    void setBusy(bool busy);
    [[nodiscard]] bool isBusy() const { return m_busy; }
    void setLabel(const QString &text);   // shown when not busy
protected:
    void resizeEvent(QResizeEvent *event) override;
private:
    QString m_text;
    QWidget *m_spinner;
    bool m_busy = false;
};

// A blog post's status badge: "Published" in green or "Draft" in orange.
[[nodiscard]] QLabel *blogStatusBadge(QWidget *parent = nullptr);
void showBlogStatus(QLabel *badge, bool published);

// The red notice of a failed action at the foot of the widget's window.
void showFailureNotice(QWidget *anyWidget, const QString &text);

} // namespace brevadine::app
