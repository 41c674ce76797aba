// app/cover_composer/cover_layers_panel.cpp
#include "app/cover_composer/cover_layers_panel.h"

#include "app/cover_composer/cover_composer_controller.h"
#include "app/cover_composer/cover_rail_fields.h"
#include "app/dialogs/confirm_delete_dialog.h"
#include "common/icons/icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevadine::app {

using exporter::AnyCoverElement;
using exporter::CoverImageElement;
using exporter::CoverSurface;
using exporter::CoverTextElement;

namespace {

// These repeat #5B6CB8 and #45465A from the style sheets below, for icons that are drawn in code.
// Changing one here leaves borders and chips in the old colour.
const QColor kCoverLayersPanelPrimary(0x5B, 0x6C, 0xB8);
const QColor kInk(0x45, 0x46, 0x5A);

QString coverLayersPanelSurfaceName(CoverSurface surface)
{
    // The length goes along with the pointer because a string_view need not end in a null
    // character.
    const std::string_view name = exporter::coverEnumName(surface);
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

} // namespace

CoverLayersPanel::CoverLayersPanel(CoverComposerController &controller, QList<protocol::IllustrationAsset> assets,
                                   ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_assets(std::move(assets)), m_container(container),
      m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("cover-layers-panel"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->addWidget(coverRailHeading(tr("LAYERS"), this));
    // The callback holds a bare this, so the destructor has to take it out again. The heading is
    // added outside m_body and therefore survives each rebuild.
    m_listener = m_controller.addListener([this] { rebuild(); });
    rebuild();
}

CoverLayersPanel::~CoverLayersPanel()
{
    // The controller outlives the panel; a listener left behind would call rebuild on a destroyed
    // widget at the next notification.
    m_controller.removeListener(m_listener);
}

// Replaces the whole body instead of patching rows, so the rows, the checked state and the action
// bar come from one reading of the controller. Only the name of the focused widget is carried
// over.
void CoverLayersPanel::rebuild()
{
    // A row or button pressed from the keyboard is built anew: the focus goes to its successor.
    // Only while it holds the focus: focusWidget() still names a row after the author clicked
    // into the inspector's text box, and taking the focus back there swallows the next keys.
    QWidget *focused = focusWidget();
    // m_body is still null when the constructor calls this, hence the test before isAncestorOf.
    const bool holdsFocus = focused && focused->hasFocus() && m_body && m_body->isAncestorOf(focused);
    // The name has to be read before the old body is retired; it is the key by which the successor
    // is found below.
    const QString focusedName = holdsFocus ? focused->objectName() : QString();
    retireCoverRailPart(m_body);
    m_body = new QWidget(this);
    auto *column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(6);
    const std::optional<QString> selected = m_controller.selectedElementId();
    for (const CoverSurface surface : {CoverSurface::front, CoverSurface::back, CoverSurface::spine}) {
        auto *chip = new QLabel(coverLayersPanelSurfaceName(surface).toUpper(), m_body);
        chip->setStyleSheet(QStringLiteral("font-size: 10px; font-weight: 700; color: #45465A; background: #E6E7F2;"
                                           " border-radius: 6px; padding: 2px 8px;"));
        column->addWidget(chip, 0, Qt::AlignLeft);
        const QList<AnyCoverElement> elements = m_controller.elementsFor(surface);
        if (elements.isEmpty()) {
            auto *none = new QLabel(QStringLiteral("No ") + coverLayersPanelSurfaceName(surface) + QStringLiteral(" layers"), m_body);
            none->setStyleSheet(QStringLiteral("color: #777A90; font-size: 12px;"));
            column->addWidget(none);
        }
        // Walks from the end of the list, so its last element becomes the top row: of three
        // elements, index 2 comes first and index 0 last.
        for (auto it = elements.crbegin(); it != elements.crend(); ++it) {
            const QString id = exporter::coverElementBase(*it).id;
            // An empty optional equals no id, so without a selection no row is checked and no
            // action bar is built.
            const bool isSelected = selected == id;
            column->addWidget(row(id, isSelected));
            if (isSelected)
                column->addWidget(actionBar(id));
        }
    }
    m_column->addWidget(m_body);
    // The lookup finds nothing when the widget has no successor, such as the buttons of a layer
    // that is no longer selected. A successor may also be disabled: once a layer is frontmost, its
    // forward button cannot take the focus.
    if (!focusedName.isEmpty())
        if (QWidget *again = m_body->findChild<QWidget *>(focusedName); again && again->isEnabled())
            again->setFocus(Qt::OtherFocusReason);
}

// The id must be one the controller knows, since the lookup is dereferenced unchecked; rebuild
// passes ids it has just read. m_body must already be the new body, as the button is parented to
// it.
QWidget *CoverLayersPanel::row(const QString &id, bool selected)
{
    const AnyCoverElement element = *m_controller.element(id);
    const exporter::CoverElement &base = exporter::coverElementBase(element);
    QString label;
    bool isText = false;
    if (const auto *text = std::get_if<CoverTextElement>(&element)) {
        label = text->text;
        isText = true;
    } else {
        const QString &assetId = std::get<CoverImageElement>(element).assetId;
        // An asset missing from the list given at construction still gets a row, under the plain
        // name "Artwork".
        const auto asset = std::ranges::find_if(m_assets, [&](const auto &each) { return each.id.toString() == assetId; });
        label = asset != m_assets.end() ? asset->originalFileName : QStringLiteral("Artwork");
    }
    // A title typed as "Night" and "Train" on two lines reads "Night Train" in the row, the
    // tooltip and the accessible name.
    const QString oneLine = QString(label).replace(QLatin1Char('\n'), QLatin1Char(' '));

    auto *button = new QPushButton(m_body);
    button->setObjectName(QStringLiteral("cover-layer-") + id);
    button->setCheckable(true);
    button->setChecked(selected);
    // The button has no text of its own, only child labels, so a screen reader depends on this
    // name.
    button->setAccessibleName(oneLine + QLatin1Char(' ') + coverLayersPanelSurfaceName(base.surface) + QStringLiteral(" layer"));
    button->setToolTip(oneLine);
    button->setMinimumHeight(36);
    button->setStyleSheet(selected
        ? QStringLiteral("QPushButton { background: rgba(91, 108, 184, 0.09); border: 1.5px solid #5B6CB8; border-radius: 8px; }")
        : QStringLiteral("QPushButton { background: rgba(255, 255, 255, 0.7); border: 1px solid #C6C7D6; border-radius: 8px; }"
                         " QPushButton:focus { border-color: #5B6CB8; }"));
    auto *layout = new QHBoxLayout(button);
    layout->setContentsMargins(10, 6, 10, 6);
    auto *icon = new QLabel(button);
    icon->setPixmap(common::Icon(isText ? "title" : "image", selected ? kCoverLayersPanelPrimary : kInk, 18).pixmap());
    auto *text = new QLabel(button);
    // Cut at 290 pixels; the tooltip keeps the full text.
    text->setText(text->fontMetrics().elidedText(oneLine, Qt::ElideRight, 290));
    text->setStyleSheet(selected ? QStringLiteral("font-weight: 700; background: transparent;")
                                 : QStringLiteral("font-weight: 500; background: transparent;"));
    layout->addWidget(icon);
    layout->addWidget(text, 1);
    if (base.locked) {
        auto *lock = new QLabel(button);
        lock->setObjectName(QStringLiteral("cover-layer-locked"));
        lock->setPixmap(common::Icon("lock", kInk, 16).pixmap());
        layout->addWidget(lock);
    }
    // The id is captured by value because the reference parameter ends long before a click
    // arrives.
    connect(button, &QPushButton::clicked, this, [this, id] { m_controller.selectElement(id); });
    return button;
}

// Built only under the selected row, which is what lets the duplicate button call
// duplicateSelected without an id.
QWidget *CoverLayersPanel::actionBar(const QString &id)
{
    const exporter::CoverElement base = exporter::coverElementBase(*m_controller.element(id));
    // Counts this surface alone, and sortOrder is compared with it as a position from 0. With
    // three layers, backward is off at 0 and forward at 2; a single layer has both off.
    const qsizetype count = m_controller.elementsFor(base.surface).size();
    auto *bar = new QWidget(m_body);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(8, 0, 8, 4);
    layout->setSpacing(4);
    const auto tool = [&](const char *key, const char *icon, const QString &name, bool enabled, auto action) {
        auto *button = new QToolButton(bar);
        button->setObjectName(QString::fromLatin1(key));
        button->setIcon(common::Icon(icon, kInk, 18));
        button->setToolTip(name);
        button->setAccessibleName(name);
        button->setEnabled(enabled);
        // A tool button takes focus by Tab only by default. Taking it by click too lets rebuild
        // hand the focus on after a mouse press.
        button->setFocusPolicy(Qt::StrongFocus);
        connect(button, &QToolButton::clicked, this, action);
        layout->addWidget(button);
        return button;
    };
    tool("cover-layer-backward", "arrow_downward", tr("Move layer backward"), base.sortOrder >= 1,
         [this, id] { m_controller.moveElement(id, -1); });
    tool("cover-layer-forward", "arrow_upward", tr("Move layer forward"), base.sortOrder < count - 1,
         [this, id] { m_controller.moveElement(id, +1); });
    // Icon and name show what a click will do, not the present state. The object name is the same
    // either way, so the focus stays on the button across the toggle.
    tool("cover-layer-lock", base.locked ? "lock_open" : "lock", base.locked ? tr("Unlock layer") : tr("Lock layer"), true,
         [this, id] { m_controller.toggleLock(id); });
    tool("cover-layer-duplicate", "content_copy", tr("Duplicate layer"), true, [this] { m_controller.duplicateSelected(); });
    layout->addStretch();
    tool("cover-layer-delete", "delete", tr("Delete layer"), true, [this, id] { confirmDelete(id); });
    return bar;
}

// The id is taken by value so that the coroutine frame owns a copy while the question is open. The
// click handler drops the returned task; a QCoro task starts at once and runs on without it.
QCoro::Task<> CoverLayersPanel::confirmDelete(QString id)
{
    QPointer self(this);
    // The panel may be gone by the time the author answers: the action checks before it acts.
    std::function<QCoro::Task<>()> remove = [self, id]() -> QCoro::Task<> {
        // removeSelected takes no id, so the selection is compared again in case it moved to
        // another layer meanwhile.
        if (self && self->m_controller.selectedElementId() == id)
            self->m_controller.removeSelected();
        co_return;
    };
    const QString title = tr("Delete cover layer?");
    const QString message = tr("This layer will be removed from the cover.");
    // The action and both texts are locals of this coroutine and stay alive while it is suspended.
    // After this line no member may be touched without testing self.
    co_await ConfirmDeleteDialog::run(m_container, window(), remove, title, message);
    if (self)
        self->window()->activateWindow();   // the keys come back to the designer
}

} // namespace brevadine::app

#include "moc_cover_layers_panel.cpp"
