// app/dialogs/brevadine_dialog.cpp
#include "app/dialogs/brevadine_dialog.h"

#include "app/components/modal_barrier.h"
#include "app/components/snack_bar.h"
#include "app/components/view_helpers.h"
#include "app/components/window_translucency.h"
#include "app/dialogs/dialog_style.h"
#include "app/providers/provider_container.h"
#include "app/screens/startup_screens.h"
#include "app/theme/appearance_state.h"
#include "common/icons/icon.h"
#include "protocol/client/notice_text.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace brevadine::app {
namespace {

// Room around the card for its shadow (10 px down, blurred over 30).
constexpr QMargins kShadow{24, 14, 24, 34};
constexpr QMargins kContentInset{24, 8, 24, 8};   // around the content, inside the scrolling body
constexpr int kRadius = 16;

// The body asks for its content's height as it is now: QScrollArea keeps the first size it saw,
// so a dialog whose content shrinks (a step with fewer rows) would keep the taller card.
class DialogBody : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;
    [[nodiscard]] QSize sizeHint() const override
    {
        const QSize content = widget() ? widget()->sizeHint() : QSize();
        return {content.width(), std::min(content.height(), maximumHeight())};
    }
};

} // namespace

// ---- buttons

DialogButton::DialogButton(const QString &label, bool isPrimary, QWidget *parent)
    : QPushButton(label, parent), m_primary(isPrimary), m_label(label)
{
    setProperty(isPrimary ? "dialogPrimary" : "dialogSecondary", true);
    setCursor(Qt::PointingHandCursor);
    setAutoDefault(false);   // Enter belongs to the fields: each dialog says what it does
}

// Not auto-default, yet Enter presses the focused button as Space does: a dialog without a
// default button would otherwise make the first of them, often Cancel, the one Enter presses
// from every field.
void DialogButton::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (isEnabled())
            click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void DialogButton::setLoading(bool loading)
{
    m_loading = loading;
    setEnabled(!loading);
    if (!m_primary)
        return;   // a secondary button keeps its label
    if (loading) {
        setMinimumWidth(width());   // the spinner takes the label's place, not its width
        setText(QString());
        if (!m_spinner)
            m_spinner = new ProgressRing(18, 2, Qt::white, this);
        m_spinner->move((width() - m_spinner->width()) / 2, (height() - m_spinner->height()) / 2);
        m_spinner->show();
    } else {
        setText(m_label);
        if (m_spinner)
            m_spinner->hide();
    }
}

void DialogButton::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    if (m_spinner)
        m_spinner->move((width() - m_spinner->width()) / 2, (height() - m_spinner->height()) / 2);
}

// ---- the frame

BrevadineDialog::BrevadineDialog(ProviderContainer &container, const QString &title, double width, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_container(container),
      m_colors(container.read(brevadineColorsProvider)),
      m_theme(BrevadineTheme::lightEditorial(container.read(accentColorProvider), m_colors)), m_width(width),
      m_host(parent ? parent->window() : nullptr), m_title(new QLabel(title, this)), m_close(new QToolButton(this)),
      m_body(new DialogBody(this)), m_actionRow(new QWidget(this)), m_actions(new QHBoxLayout(m_actionRow))
{
    setObjectName(QStringLiteral("brevadineDialog"));
    m_translucent = makeTranslucentIfShown(this);
    setWindowTitle(title);
    m_sheet = dialogStyleSheet(m_theme, m_colors);
    setStyleSheet(m_sheet);
    m_accentWatch = container.listen(accentColorProvider, [this](const Argb *, const Argb &accent) {
        m_theme = BrevadineTheme::lightEditorial(accent, m_colors);
        const QString sheet = dialogStyleSheet(m_theme, m_colors);
        if (styleSheet() == m_sheet)   // a dialog that set a sheet of its own keeps it
            setStyleSheet(sheet);      // restyles every child, which then reads the new accent
        m_sheet = sheet;
        for (QWidget *child : findChildren<QWidget *>())
            child->update();
        update();
    });

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(shadowRoom());
    column->setSpacing(0);

    auto *titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(24, 24, 16, 8);
    m_title->setObjectName(QStringLiteral("dialogTitle"));
    m_title->setWordWrap(true);
    titleRow->addWidget(m_title, 1);
    m_close->setObjectName(QStringLiteral("dialogClose"));
    m_close->setIcon(common::Icon("close", withOpacity(m_theme.onSurface, 0.55), 20, common::DisabledLook::Same));
    m_close->setIconSize(QSize(20, 20));
    m_close->setToolTip(tr("Close"));
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setFocusPolicy(Qt::NoFocus);   // Tab stays among the fields and buttons
    connect(m_close, &QToolButton::clicked, this, [this] { closeWith(std::nullopt); });
    titleRow->addWidget(m_close, 0, Qt::AlignTop);
    column->addLayout(titleRow);

    m_body->setObjectName(QStringLiteral("dialogBody"));
    m_body->setWidgetResizable(true);
    m_body->setFrameShape(QFrame::NoFrame);
    m_body->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_body->setFocusPolicy(Qt::NoFocus);
    column->addWidget(m_body);
    column->addSpacing(16);

    m_actions->setContentsMargins(24, 0, 24, 24);
    m_actions->setSpacing(12);
    m_actions->addStretch();
    m_actionRow->setObjectName(QStringLiteral("dialogActions"));
    m_actionRow->hide();   // until an action is added: a frame without actions ends with the gap
    column->addWidget(m_actionRow);

    if (m_host) {
        ModalBarrier *barrier = ModalBarrier::cover(m_host, this);
        connect(barrier, &ModalBarrier::pressed, this, [this] {
            if (m_closesOnOutsideClick && !m_edits.edited())
                closeWith(std::nullopt);
        });
        m_host->installEventFilter(this);
    }
}

BrevadineDialog::~BrevadineDialog()
{
    if (!m_closed)
        deliver(std::nullopt);
}

void BrevadineDialog::setContent(QWidget *content)
{
    auto *inset = new QWidget;
    inset->setObjectName(QStringLiteral("dialogContent"));
    auto *layout = new QVBoxLayout(inset);
    layout->setContentsMargins(kContentInset);
    layout->addWidget(content);
    m_body->setWidget(inset);
    inset->installEventFilter(this);   // a message shown under a field grows the card
}

void BrevadineDialog::setTitleText(const QString &title)
{
    m_title->setText(title);
    setWindowTitle(title);
}

DialogButton *BrevadineDialog::addAction(const QString &label, bool isPrimary)
{
    auto *button = new DialogButton(label, isPrimary, m_actionRow);
    m_actions->addWidget(button);
    m_actionRow->show();
    return button;
}

void BrevadineDialog::addLeadingAction(QWidget *widget)
{
    widget->setParent(m_actionRow);
    m_actions->insertWidget(0, widget);
    m_actionRow->show();
}

QCoro::Task<BrevadineDialog::Result> BrevadineDialog::run()
{
    const std::shared_ptr<Waiter> waiter = m_waiter;   // outlives the dialog
    if (!waiter->done) {
        show();
        raise();
        activateWindow();
        if (m_firstFocus)
            m_firstFocus->setFocus(Qt::OtherFocusReason);
        m_edits.follow(this, this);   // what the dialog filled in before it opened is no one's edit
    }
    ClosedAwaiter closed{waiter};   // a named local: g++ 12 mishandles aggregate temporaries across co_await
    co_return co_await closed;
}

void BrevadineDialog::closeWith(Result result)
{
    if (m_closed)
        return;
    deliver(result);
    hide();
    deleteLater();
}

void BrevadineDialog::deliver(Result result)
{
    m_closed = true;
    m_waiter->done = true;
    m_waiter->result = result;
    if (m_waiter->handle) {
        // Resumed from the event loop: never inside a handler of this dialog or its destructor.
        QMetaObject::invokeMethod(qApp, [waiter = m_waiter] { waiter->handle.resume(); }, Qt::QueuedConnection);
    }
}

void BrevadineDialog::showNotice(const QString &text)
{
    SnackBar::show(m_host ? m_host : this, text);
}

void BrevadineDialog::setBusy(bool busy)
{
    m_busy = busy;
}

QCoro::Task<> BrevadineDialog::perform(std::function<QCoro::Task<>()> write, QString errorPrefix, std::function<void()> undo)
{
    return performTelling(std::move(write), std::move(errorPrefix), [this, undo = std::move(undo)](const QString &text) {
        if (undo)
            undo();
        showNotice(text);
    });
}

QCoro::Task<> BrevadineDialog::performTelling(std::function<QCoro::Task<>()> write, QString errorPrefix,
                                              std::function<void(const QString &)> tell)
{
    QPointer self(this);
    setBusy(true);
    try {
        co_await write();
        if (self && self->isShown())
            closeWith(true);
    } catch (...) {
        if (self && self->isShown())
            tell(errorPrefix + protocol::noticeText(std::current_exception()));
    }
    if (self && self->isShown())
        setBusy(false);
}

void BrevadineDialog::reject()
{
    closeWith(std::nullopt);
}

void BrevadineDialog::closeEvent(QCloseEvent *event)
{
    event->ignore();
    closeWith(std::nullopt);
}

void BrevadineDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    place();
}

void BrevadineDialog::keyPressEvent(QKeyEvent *event)
{
    const bool enter = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
                       && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (!enter) {
        QDialog::keyPressEvent(event);
        return;
    }
    // A drop-down leaves Enter to its dialog. (A field that starts work on Enter may hand the
    // focus on meanwhile: only the drop-down itself counts, never a button focused since.)
    QWidget *focused = focusWidget();
    if (qobject_cast<QComboBox *>(focused)) {
        const QList<DialogButton *> actions = m_actionRow->findChildren<DialogButton *>();
        const auto primary = std::ranges::find_if(actions, [](const DialogButton *b) { return b->isPrimary() && b->isVisible(); });
        if (primary != actions.end() && (*primary)->isEnabled() && !m_busy)
            (*primary)->click();
        event->accept();
        return;
    }
    // Qt makes the first button after the focused field the dialog's default on its own (a
    // task's date box): Enter left by a field never presses it. A focused button takes Enter
    // itself.
    if (!qobject_cast<QPushButton *>(focused)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool BrevadineDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_body->widget() && event->type() == QEvent::LayoutRequest && !m_refitPending) {
        m_refitPending = true;   // once the layout has settled, not while it is being changed
        QMetaObject::invokeMethod(this, [this] {
            m_refitPending = false;
            m_edits.follow(this, this);   // a step's fields, added since
            refit();
        }, Qt::QueuedConnection);
    }
    if (watched == m_host && (event->type() == QEvent::Resize || event->type() == QEvent::Move) && isVisible()) {
        if (event->type() == QEvent::Resize)
            windowResized();
        place();
    }
    return QDialog::eventFilter(watched, event);
}

void BrevadineDialog::refit()
{
    if (isVisible())
        place();
}

bool BrevadineDialog::fillsWindow() const
{
    return m_fillsNarrowWindow && m_host && isMobileScreen(m_host->width());
}

QMargins BrevadineDialog::shadowRoom() const
{
    return m_translucent ? kShadow : QMargins();
}

int BrevadineDialog::bodyHeightLimit() const
{
    // The window the dialog covers plays the part of the screen; covering all of it, only the
    // title and action rows take from it.
    const int windowHeight = m_host ? m_host->height() : 800;
    return std::max(windowHeight - (fillsWindow() ? 160 : 300), 200);
}

int BrevadineDialog::cardWidthLimit() const
{
    // The shadow's room counts: the dialog is a window, and one wider than the window it covers
    // runs off a screen that window fills.
    const int windowWidth = m_host ? m_host->width() : 1280;
    return std::max(0, static_cast<int>(std::min(m_width, double(windowWidth - shadowRoom().left() - shadowRoom().right()))));
}

int BrevadineDialog::contentWidthLimit() const
{
    return cardWidthLimit() - kContentInset.left() - kContentInset.right();
}

int BrevadineDialog::contentHeightLimit() const
{
    return bodyHeightLimit() - kContentInset.top() - kContentInset.bottom();
}

void BrevadineDialog::place()
{
    if (fillsWindow()) {
        layout()->setContentsMargins(0, 0, 0, 0);   // no room for a shadow
        m_body->setMaximumHeight(bodyHeightLimit());
        setFixedWidth(m_host->width());
        setMaximumHeight(m_host->height());
        setMinimumHeight(m_host->height());
        resize(m_host->size());
        move(m_host->mapToGlobal(QPoint(0, 0)));
        return;
    }
    const QMargins shadow = shadowRoom();
    layout()->setContentsMargins(shadow);
    setMinimumHeight(0);
    const QSize screen = m_host ? m_host->size() : QSize(1280, 800);
    const int cardWidth = cardWidthLimit();
    m_body->setMaximumHeight(bodyHeightLimit());
    if (QWidget *content = m_body->widget()) {
        content->adjustSize();
        m_body->setMinimumHeight(std::min(content->sizeHint().height(), m_body->maximumHeight()));
    }
    setFixedWidth(cardWidth + shadow.left() + shadow.right());
    setMaximumHeight(screen.height() - 80 + shadow.top() + shadow.bottom());
    // Not adjustSize(): that keeps a window within two thirds of the screen and would cut the
    // foot off a tall card; the maximum above is the card's limit.
    resize(width(), std::min(sizeHint().height(), maximumHeight()));
    if (m_host) {
        // Not from rect().center(), which rounds down: a dialog as wide as the window would stand a
        // pixel past its left edge.
        move(m_host->mapToGlobal(QPoint((m_host->width() - width()) / 2, (m_host->height() - height()) / 2)));
    }
}

void BrevadineDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor background = m_theme.dialogBackground.isValid() ? m_theme.dialogBackground : m_theme.surface;
    if (fillsWindow()) {
        painter.fillRect(rect(), background);
        return;
    }
    if (!m_translucent) {
        // Square corners and no shadow: every pixel outside a rounded card would show black.
        painter.fillRect(rect(), background);
        painter.setPen(withOpacity(m_theme.onSurface, 0.25));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).marginsRemoved(kShadow.toMarginsF());
    // The shadow: black at 10 % in all, spread over rings that fade outwards.
    constexpr int kRings = 12;
    for (int ring = kRings; ring > 0; --ring) {
        const double spread = ring * 1.6;
        QPainterPath path;
        path.addRoundedRect(card.translated(0, 10).adjusted(-spread, -spread, spread, spread), kRadius + spread, kRadius + spread);
        painter.fillPath(path, QColor(0, 0, 0, 3));
    }
    QPainterPath shape;
    shape.addRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    painter.fillPath(shape, background);
    painter.setPen(QPen(withOpacity(m_theme.onSurface, 0.10), 1));
    painter.drawPath(shape);
}

} // namespace brevadine::app
