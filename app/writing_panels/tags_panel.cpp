// app/writing_panels/tags_panel.cpp
#include "app/writing_panels/tags_panel.h"

#include "app/components/snack_bar.h"
#include "app/screens/startup_screens.h"
#include "app/state/project_state.h"
#include "app/state/scene_annotations.h"
#include "app/writing_panels/panel_chips.h"
#include "app/writing_panels/panel_text.h"
#include "app/writing_panels/wrapping_row.h"
#include "common/icons/icon.h"
#include "protocol/client/call_errors.h"
#include "protocol/client/notice_text.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <set>

namespace brevadine::app {

using protocol::RecordList;
using protocol::SceneTag;

namespace {

// Shows a scene's tags and the project's remaining tags as chips, and sends each link, unlink or
// creation to SceneTagActions. watch() subscribes to the lists of the current scene and project
// and rebuilds both columns; it runs again when the scene or the loaded project changes. The
// rebuild methods read the providers afresh and replace the chips wholesale. The click handlers
// never touch the chips themselves, so a tag moves between the columns only when a provider
// reports a change.
constexpr double kPadding = 20;
constexpr double kChipGap = 6;

// The add button: a plus in a circle, in the primary colour.
class AddTagButton : public QAbstractButton
{
public:
    AddTagButton(const ToolbarLook &look, QWidget *parent) : QAbstractButton(parent), m_look(look)
    {
        setObjectName(QStringLiteral("addTag"));
        setToolTip(tr("Add tag"));
        setAccessibleName(tr("Add tag"));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setFixedSize(look.px(28), look.px(28));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (hasFocus() || underMouse()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(ToolbarLook::color(kToolbarInk, 0.10));
            painter.drawEllipse(QRectF(rect()));
        }
        // The icon is inset by 12% on each side, so the highlight circle shows around it: at 28
        // pixels that is 3.36 a side, leaving about 21.3.
        const QRectF ring = QRectF(rect()).adjusted(width() * 0.12, height() * 0.12, -width() * 0.12, -height() * 0.12);
        common::Icon("add_circle_outline", m_look.accent).paint(painter, ring);
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            return click();
        QAbstractButton::keyPressEvent(event);
    }

private:
    ToolbarLook m_look;
};

// takeAt() hands over the layout item but not its widget, so the two are freed separately. Taking
// the widget out of the tree at once also keeps linkedChips() and projectChips() from finding
// chips of the previous list.
void clearColumn(QVBoxLayout *column)
{
    while (QLayoutItem *item = column->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr);   // out of the tree now; deleted once its signal has returned
            widget->deleteLater();
        }
        delete item;
    }
}

} // namespace

TagsPanel::TagsPanel(ProviderContainer &container, const ToolbarLook &look, const ToolPanelInputs &inputs, QWidget *parent)
    : WritingToolPanel(parent), m_container(container), m_look(look), m_sceneId(inputs.sceneId)
{
    setObjectName(QStringLiteral("tagsPanel"));
    m_pages = new QStackedLayout(this);
    // The order of the pages matters: watch() picks them by index, 0 for this message and 1 for
    // the content.
    m_pages->addWidget(panelMessage(look, tr("Select a scene to manage tags"), this));

    auto *content = new QWidget(this);
    auto *column = new QVBoxLayout(content);
    const int padding = look.px(kPadding);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(look.px(10));
    column->addWidget(new SectionLabel(tr("Linked Tags"), content));
    // The column gets a widget of its own, so that clearing it leaves the title and the field
    // alone and linkedChips() has a parent to search.
    auto *linked = new QWidget(content);
    m_linked = new QVBoxLayout(linked);
    m_linked->setContentsMargins(0, 0, 0, look.px(6));
    column->addWidget(linked);

    column->addWidget(new SectionLabel(tr("Add Tag"), content));
    auto *fieldRow = new QHBoxLayout;
    m_name = new QLineEdit(content);
    m_name->setObjectName(QStringLiteral("tagName"));
    m_name->setPlaceholderText(tr("Enter tag name..."));
    m_name->setStyleSheet(panelFieldStyle(look));
    fieldRow->addWidget(m_name, 1);
    m_add = new AddTagButton(look, content);
    fieldRow->addWidget(m_add);
    column->addLayout(fieldRow);
    // The returned task is dropped here and for the button below; createTag() reports its own
    // failures, so nobody has to wait for it.
    connect(m_name, &QLineEdit::returnPressed, this, [this] { createTag(); });
    connect(m_add, &QAbstractButton::clicked, this, [this] { createTag(); });

    m_projectSection = new QWidget(content);
    auto *projectColumn = new QVBoxLayout(m_projectSection);
    projectColumn->setContentsMargins(0, look.px(10), 0, 0);
    projectColumn->setSpacing(look.px(10));
    projectColumn->addWidget(new SectionLabel(tr("Existing Project Tags"), m_projectSection));
    auto *projectTags = new QWidget(m_projectSection);
    m_projectTags = new QVBoxLayout(projectTags);
    m_projectTags->setContentsMargins(0, 0, 0, 0);
    projectColumn->addWidget(projectTags);
    column->addWidget(m_projectSection);
    column->addStretch(1);
    m_pages->addWidget(content);

    // The project may load after the panel is built, or change later. Either way watch() runs
    // again, since the project's tags are subscribed to by project id.
    m_projectWatch = container.listen(initialLoadProvider, [this](const auto *, const auto &) {
        watch();
    });
    // Comes last because it fills the columns and shows or hides the project section, all of which
    // must exist by now.
    watch();
}

void TagsPanel::setInputs(const ToolPanelInputs &inputs)
{
    // The same scene again keeps the present subscriptions and chips.
    if (inputs.sceneId == m_sceneId)
        return;
    m_sceneId = inputs.sceneId;   // the name typed stays for the new scene
    watch();
}

// Gives an id only for a project that has loaded without error. Still loading, failed and no
// project open all come back as none, and an error counts even if a value is held beside it.
std::optional<protocol::Uuid> TagsPanel::loadedProjectId() const
{
    const AsyncValue<std::optional<protocol::Project>> project = m_container.read(initialLoadProvider);
    if (!project.hasValue() || project.hasError() || !project.value())
        return std::nullopt;
    return project.value()->id;
}

void TagsPanel::watch()
{
    m_pages->setCurrentIndex(m_sceneId ? 1 : 0);
    // Both are emptied before the early return, so a panel without a scene holds no subscription
    // to the tags of the previous one.
    m_sceneTagsWatch = {};
    m_projectTagsWatch = {};
    if (!m_sceneId)
        return;
    m_sceneTagsWatch = m_container.listen(sceneTagsProvider(m_sceneId), [this](const auto *, const auto &) {
        rebuildLinked();
        rebuildProjectTags();   // the linked ones are left out there
    });
    // Without a loaded project there is nothing to subscribe to yet; m_projectWatch brings control
    // back here when that changes.
    if (const std::optional<protocol::Uuid> projectId = loadedProjectId())
        m_projectTagsWatch = m_container.listen(projectTagsProvider(*projectId), [this](const auto *, const auto &) {
            rebuildProjectTags();
        });
    // Shows what the providers hold now, without waiting for their next change.
    rebuildLinked();
    rebuildProjectTags();
}

// Needs a scene, which watch() makes sure of before it subscribes or calls. The column shows
// exactly one thing: an error, the ring, the empty message or the chips. The error is tested
// first, so an older value is not shown in its place.
void TagsPanel::rebuildLinked()
{
    clearColumn(m_linked);
    const AsyncValue<RecordList<SceneTag>> tags = m_container.read(sceneTagsProvider(m_sceneId));
    if (tags.hasError()) {
        m_linked->addWidget(panelMessage(m_look, tr("Error: ") + protocol::noticeText(tags.errorPtr()), nullptr));
        return;
    }
    if (!tags.hasValue()) {
        m_linked->addWidget(new ProgressRing(m_look.px(20), 2, ToolbarLook::color(m_look.colors.mist)), 0, Qt::AlignHCenter);
        return;
    }
    if (tags.value().empty()) {
        m_linked->addWidget(panelMessage(m_look, tr("No tags linked to this scene."), nullptr));
        return;
    }
    auto *row = new QWidget;
    auto *chips = new WrappingRow(m_look.px(kChipGap), row);
    for (const SceneTag &tag : tags.value()) {
        auto *chip = new PanelChip(m_look, tag.name, 12, tr("Remove tag"), row);
        chip->setObjectName(QStringLiteral("linkedTag"));
        // The ids are copied into the handler, so a click acts on the scene the chip was built for
        // and not on whatever m_sceneId holds by then.
        const protocol::Uuid sceneId = *m_sceneId;
        const protocol::Uuid tagId = tag.id;
        connect(chip->removeButton(), &QAbstractButton::clicked, this, [this, sceneId, tagId] {
            runAction(SceneTagActions::removeTagFromScene(m_container, sceneId, tagId));
        });
        chips->addWidget(chip);
    }
    m_linked->addWidget(row);
}

// Hides the whole section without a project. While the project's list is loading or has failed,
// the title stays with nothing beneath it.
void TagsPanel::rebuildProjectTags()
{
    clearColumn(m_projectTags);
    const std::optional<protocol::Uuid> projectId = loadedProjectId();
    m_projectSection->setVisible(projectId.has_value());
    if (!projectId || !m_sceneId)
        return;
    const AsyncValue<RecordList<SceneTag>> all = m_container.read(projectTagsProvider(*projectId));
    if (all.hasError() || !all.hasValue())
        return;
    std::set<protocol::Uuid> linkedIds;
    const AsyncValue<RecordList<SceneTag>> linked = m_container.read(sceneTagsProvider(m_sceneId));
    // Until the scene's own list is there, no tag counts as linked and all of them are offered;
    // its arrival triggers another rebuild. With project tags A, B and C and B linked, A and C
    // remain.
    if (linked.hasValue() && !linked.hasError())
        for (const SceneTag &tag : linked.value())
            linkedIds.insert(tag.id);
    auto *row = new QWidget;
    auto *chips = new WrappingRow(m_look.px(kChipGap), row);
    for (const SceneTag &tag : all.value()) {
        if (linkedIds.contains(tag.id))
            continue;
        auto *chip = new PanelChip(m_look, tag.name, 11, {}, row);
        chip->setObjectName(QStringLiteral("projectTag"));
        const protocol::Uuid sceneId = *m_sceneId;
        const protocol::Uuid tagId = tag.id;
        connect(chip, &QAbstractButton::clicked, this, [this, sceneId, tagId] {
            runAction(SceneTagActions::addTagToScene(m_container, sceneId, tagId));
        });
        chips->addWidget(chip);
    }
    // Covers a project with no tags as well as one whose tags are all linked. The row has no
    // parent and is in no layout yet, so it is deleted directly.
    if (chips->count() == 0) {
        delete row;
        m_projectTags->addWidget(panelMessage(m_look, tr("No other project tags available."), nullptr));
        return;
    }
    m_projectTags->addWidget(row);
}

// Searches the widget that holds the column, by the object name rebuildLinked() gives each chip.
QList<PanelChip *> TagsPanel::linkedChips() const
{
    return m_linked->parentWidget()->findChildren<PanelChip *>(QStringLiteral("linkedTag"));
}

QList<PanelChip *> TagsPanel::projectChips() const
{
    return m_projectTags->parentWidget()->findChildren<PanelChip *>(QStringLiteral("projectTag"));
}

QCoro::Task<> TagsPanel::createTag()
{
    // Kept as it was at the start, to be compared with the field after the wait. Trimming serves
    // only the blank test; createAndLinkTag() gets the text as typed.
    const QString name = m_name->text();
    const std::optional<protocol::Uuid> projectId = loadedProjectId();
    // A blank name would only come back refused; one creation at a time, so Enter twice makes one tag.
    if (!m_sceneId || name.trimmed().isEmpty() || !projectId || m_creating)
        co_return;
    // The panel can be destroyed while the call is pending, so after the wait its members are
    // touched only if this pointer still holds.
    QPointer self(this);
    m_creating = true;
    try {
        co_await SceneTagActions::createAndLinkTag(m_container, *projectId, *m_sceneId, name);
        // Cleared only now: a refused name stays to be corrected, and what was typed since stays.
        if (self && m_name->text() == name)
            m_name->clear();
    } catch (const std::exception &) {
        if (self)
            SnackBar::show(this, tr("Error: ") + protocol::noticeText(std::current_exception()));
    }
    // Reached after success and after a caught failure alike, so a refused name can be corrected
    // and sent again.
    if (self)
        m_creating = false;
}

// Awaits a link or unlink and shows a failure in the snack bar. The task is taken by value so that
// it lives in this coroutine's frame for the whole wait. Success shows nothing here, as the
// listeners set up in watch() redraw the chips.
QCoro::Task<> TagsPanel::runAction(QCoro::Task<> action)
{
    QPointer self(this);
    try {
        co_await std::move(action);
    } catch (const std::exception &) {
        if (self)
            SnackBar::show(this, tr("Error: ") + protocol::noticeText(std::current_exception()));
    }
}

} // namespace brevadine::app
