// app/shell/update_banner.cpp
#include "app/shell/update_banner.h"

#include "app/dialogs/brevadine_dialog.h"
#include "app/components/rail_items.h"
#include "app/theme/appearance_state.h"
#include "app/theme/brevadine_colors.h"
#include "common/icons/icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cmath>

namespace brevadine::app {
namespace {

// Shows a strip that slides open when an update is available or has failed, and closes again
// otherwise. The buttons and the timer act on the update notifier, whose state comes back through
// a subscription to refresh(); that one method sets the texts, the visible buttons, the colours
// and the target height. A change of accent colour takes the same path. The release notes open in
// a dialog of their own, which runs on after the call has returned.
const QColor kErrorTint = QColor::fromRgba(0xFF8A4A4A);

// A 16-pixel icon whose name and colour are set from outside. Setting them does not repaint it, so
// the caller follows with update().
class TintIcon : public QWidget
{
public:
    explicit TintIcon(QWidget *parent) : QWidget(parent) { setFixedSize(16, 16); }
    QString icon = "update";
    QColor color;
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        common::Icon(icon, color).paint(painter, QRectF(rect()));
    }
};

QPushButton *bannerButton(const QString &label, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(label, parent);
    button->setObjectName(name);
    button->setFixedHeight(24);
    button->setCursor(Qt::PointingHandCursor);
    QFont labelFont = button->font();
    labelFont.setPixelSize(12);
    button->setFont(labelFont);
    return button;
}

// Called for each button on every refresh(), as the accent colour can change while the banner
// lives. Only the primary button uses the tint and the ink; the others stay transparent with light
// text.
void styleButton(QPushButton *button, bool primary, const QColor &tint, const QColor &inkBlack)
{
    if (primary) {
        // The label has to stay readable on whatever accent the author picked: light text on a
        // dark tint, the palette's ink on a bright one.
        const QColor label = isDarkTint(tint) ? QColor::fromRgba(0xFFF7F7FC) : inkBlack;
        button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 6px;"
                                             " padding: 0 12px; font-weight: 600; }"
                                             "QPushButton:focus { border: 1px solid rgba(247, 247, 252, 160); }")
                                  .arg(tint.name(), label.name()));
    } else {
        button->setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: rgba(247, 247, 252, 179);"
                                             " border: none; padding: 0 10px; }"
                                             "QPushButton:focus { border: 1px solid rgba(247, 247, 252, 120); border-radius: 6px; }"));
    }
}

// Undoes the sRGB curve for one channel from 0 to 1, since luminance has to be summed from linear
// light: 0.5 becomes about 0.214. Near black the curve is a straight line.
double channel(double value)
{
    return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

} // namespace

bool isDarkTint(const QColor &tint)
{
    const double luminance = 0.2126 * channel(tint.redF()) + 0.7152 * channel(tint.greenF()) + 0.0722 * channel(tint.blueF());
    return (luminance + 0.05) * (luminance + 0.05) <= 0.15;
}

UpdateBanner::UpdateBanner(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_icon(new TintIcon(this)), m_text(new QLabel(this)),
      m_notes(bannerButton(tr("What's New"), QStringLiteral("updateNotesButton"), this)),
      m_download(bannerButton(tr("Download"), QStringLiteral("updateDownloadButton"), this)),
      m_later(bannerButton(tr("Later"), QStringLiteral("updateLaterButton"), this)),
      m_dismiss(bannerButton(tr("Dismiss"), QStringLiteral("updateDismissButton"), this))
{
    setObjectName(QStringLiteral("updateBanner"));
    m_text->setObjectName(QStringLiteral("updateBannerText"));
    // The text can carry a version or an error message, so it is kept from being read as markup.
    m_text->setTextFormat(Qt::PlainText);
    QFont textFont = m_text->font();
    textFont.setPixelSize(12);
    textFont.setWeight(QFont::Medium);
    m_text->setFont(textFont);
    m_text->setStyleSheet(QStringLiteral("color: #F7F7FC;"));
    // Ignoring the label's own width lets a long error message be cut instead of widening the
    // window.
    m_text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);   // one line, cut by the width
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 6, 16, 6);
    row->setSpacing(8);
    row->addWidget(m_icon);
    row->addWidget(m_text, 1);
    row->addWidget(m_notes);
    row->addWidget(m_download);
    row->addWidget(m_later);
    row->addWidget(m_dismiss);
    // Starts closed, so the first state worth showing slides in from nothing.
    setFixedHeight(0);

    // The button handlers below keep this reference, so the notifier has to live as long as the
    // buttons can be pressed. The timer looks it up again at each tick.
    UpdateNotifier &updates = updateProvider.notifier(container);
    connect(m_notes, &QPushButton::clicked, this, [this] { showReleaseNotes(); });
    connect(m_download, &QPushButton::clicked, this, [&updates] { updates.openDownload(); });
    connect(m_later, &QPushButton::clicked, this, [&updates] { updates.dismiss(); });
    // The same call as "Later"; the two differ only in when refresh() shows them, one for an
    // available update and one for a failure.
    connect(m_dismiss, &QPushButton::clicked, this, [&updates] { updates.dismiss(); });

    m_height.setDuration(200);
    m_height.setEasingCurve(QEasingCurve::OutCubic);
    // The height is fixed anew at each step, so the layout around the banner moves along with the
    // slide.
    connect(&m_height, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        setFixedHeight(value.toInt());
    });
    m_stateWatch = container.listen(updateProvider, [this](const UpdateState *, const UpdateState &) { refresh(); });
    m_accentWatch = container.listen(accentColorProvider, [this](const Argb *, const Argb &) { refresh(); });
    refresh();

    // Comes after the subscriptions, so a state that changes during the check already reaches
    // refresh().
    updates.checkForUpdate();   // at once, without waiting for the first frame
    m_checkTimer.setInterval(std::chrono::duration_cast<std::chrono::milliseconds>(kCheckInterval));
    connect(&m_checkTimer, &QTimer::timeout, this, [this] { updateProvider.notifier(m_container).checkForUpdate(); });
    m_checkTimer.start();
}

QString UpdateBanner::text() const
{
    return m_text->text();
}

QSize UpdateBanner::sizeHint() const
{
    return {QWidget::sizeHint().width(), m_container.read(updateProvider).status == UpdateStatus::idle ? 0 : 36};
}

// Returns the open dialog without waiting for it to close, or null when no release is known. The
// release is copied first, so a state that changes meanwhile does not touch the text in use.
BrevadineDialog *UpdateBanner::showReleaseNotes()
{
    const std::optional<ReleaseInfo> release = m_container.read(updateProvider).release;
    if (!release)
        return nullptr;
    auto *dialog = new BrevadineDialog(m_container, tr("What's new in Brevadine Studio ") + release->version, 480, this);
    dialog->setObjectName(QStringLiteral("releaseNotesDialog"));
    // The notes come from the server: shown as the text they are, never as markup or links.
    auto *notes = new QPlainTextEdit(release->releaseNotes);
    notes->setObjectName(QStringLiteral("releaseNotesText"));
    notes->setReadOnly(true);
    notes->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    notes->setFrameShape(QFrame::NoFrame);
    notes->setMaximumWidth(480);
    notes->setMinimumHeight(160);
    dialog->setContent(notes);
    DialogButton *close = dialog->addAction(tr("Close"), true);
    connect(close, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(std::nullopt); });
    dialog->setFirstFocus(close);
    // The dialog is passed as a parameter and not captured: a coroutine keeps its parameters in
    // its own frame, while the captures of this temporary lambda would be gone after the first
    // suspension.
    [](BrevadineDialog *shown) -> QCoro::Task<> { co_await shown->run(); }(dialog);
    return dialog;
}

void UpdateBanner::refresh()
{
    const UpdateState &state = m_container.read(updateProvider);
    const BrevadineColors colors = m_container.read(brevadineColorsProvider);
    // The release is part of the test because the lines below read it whenever this is true; the
    // status alone would not be enough.
    const bool available = state.status == UpdateStatus::available && state.release;
    const bool failed = state.status == UpdateStatus::error;
    m_tint = failed ? kErrorTint : QColor::fromRgba(m_container.read(accentColorProvider));
    auto *icon = static_cast<TintIcon *>(m_icon);
    icon->icon = failed ? "error" : "update";
    icon->color = m_tint;
    icon->update();
    if (available)
        m_text->setText(QStringLiteral("Brevadine Studio ") + state.release->version + QStringLiteral(" is available"));
    else if (failed)
        m_text->setText(QStringLiteral("Update failed: ") + state.error.value_or(QStringLiteral("Unknown error")));
    else
        m_text->clear();
    m_notes->setVisible(available && !state.release->releaseNotes.isEmpty());
    m_download->setVisible(available);
    // A required release offers no way to put it off, so only the download and the notes remain.
    m_later->setVisible(available && !state.release->isRequired);
    m_dismiss->setVisible(failed);
    const QColor inkBlack = QColor::fromRgba(colors.inkBlack);
    styleButton(m_notes, false, m_tint, inkBlack);
    styleButton(m_download, true, m_tint, inkBlack);
    styleButton(m_later, false, m_tint, inkBlack);
    styleButton(m_dismiss, false, m_tint, inkBlack);
    // Any state other than available or failed closes the banner.
    const int target = available || failed ? 36 : 0;
    // A refresh() in the middle of a slide, from a new accent for example, must not restart the
    // 200 ms while the target is the same. With a new target the slide begins at the present
    // height, so a banner caught at 20 pixels turns back from 20 without a jump.
    if (height() != target && (m_height.state() != QAbstractAnimation::Running || m_height.endValue().toInt() != target)) {
        m_height.stop();
        m_height.setStartValue(height());
        m_height.setEndValue(target);
        m_height.start();
    }
    update();
}

void UpdateBanner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The opaque surface goes first and the tint over it at 12 percent, so the strip takes on the
    // accent or error colour without showing what lies beneath.
    painter.fillRect(rect(), QColor::fromRgba(m_container.read(brevadineColorsProvider).surface1));
    QColor wash = m_tint;
    wash.setAlphaF(0.12f);
    painter.fillRect(rect(), wash);
}

} // namespace brevadine::app
