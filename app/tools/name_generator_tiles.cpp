// app/tools/name_generator_tiles.cpp
#include "app/tools/name_generator_tiles.h"

#include "app/components/flow_layout.h"
#include "app/dialogs/dialog_style.h"
#include "app/tools/name_results.h"
#include "app/tools/tool_views.h"
#include "common/icons/icon.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevadine::app {

namespace {

// Builds the tiles that show generated names and past runs, each with a row of icon buttons that
// appears when wanted. The shared base tracks pointer and keyboard focus and calls the virtual
// refresh on a change; a tile's refresh then sets its style sheet and the visibility of its parts
// from the flags it holds. Clicks go out through callbacks given at construction, so a tile stores
// nothing itself, and the owner pushes later state in through the setters. Name strings are split
// into name and note by the nameResults helpers.
const QColor kInk = QColor::fromRgb(0x26, 0x2A, 0x3C);
const QColor kSoftInk = QColor::fromRgb(0x66, 0x6B, 0x88);

// The selector names the tile itself, because a label is a QFrame too and a bare QFrame rule would
// box it as well. The object name must therefore be set before the first refresh.
QString tileStyle(const QString &name, bool highlighted, const QColor &accent)
{
    return QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }")
        .arg(name, highlighted ? cssColor(withOpacity(accent, 0.06)) : QStringLiteral("white"),
             cssColor(highlighted ? withOpacity(accent, 0.35) : QColor(0, 0, 0, 20)));
}

} // namespace

HoverTile::HoverTile(QWidget *parent) : QFrame(parent)
{
    setAttribute(Qt::WA_Hover);
    // The keyboard reaches the actions: tabbing into the tile shows them.
    setFocusPolicy(Qt::TabFocus);
    // Focus events reach only the widget concerned, so the application-wide signal is watched to
    // learn of focus moving among the child buttons. Refresh is not called here: it is pure
    // virtual and the derived parts do not exist yet, so each derived constructor calls it last.
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this] { refresh(); });
}

HoverTile::~HoverTile()
{
    // The children go after this, and focus may move as they do: no refresh of a tile half gone.
    disconnect(m_focusWatch);
}

// Focus on a child button counts as well. Otherwise tabbing from the tile to its first button
// would hide that button at once. With no focus widget in the application the answer is false.
bool HoverTile::hasFocusWithin() const
{
    const QWidget *focused = QApplication::focusWidget();
    return focused && (focused == this || isAncestorOf(focused));
}

void HoverTile::enterEvent(QEnterEvent *event)
{
    QFrame::enterEvent(event);
    // The flag must change before refresh, which reads it through isHovered.
    m_hovered = true;
    refresh();
}

void HoverTile::leaveEvent(QEvent *event)
{
    QFrame::leaveEvent(event);
    // Leaving does not always hide the actions: focus within the tile, a narrow window or, on a
    // name tile, the saved mark keeps them shown.
    m_hovered = false;
    refresh();
}

NameResultTile::NameResultTile(const QString &result, QColor accent, Actions actions, QWidget *parent)
    : HoverTile(parent), m_result(result), m_accent(accent)
{
    setObjectName(QStringLiteral("nameResultTile"));
    // The tile can take keyboard focus itself, so assistive tools need a name for it.
    setAccessibleName(nameResults::bareName(result));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 10, 10);
    row->setSpacing(8);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_name = styledLabel(nameResults::bareName(result), QStringLiteral("font-size: 15px; font-weight: 600; color: %1; background: transparent; border: none;").arg(cssColor(kInk)), this);
    m_name->setObjectName(QStringLiteral("resultName"));
    m_name->setWordWrap(true);
    texts->addWidget(m_name);
    const std::optional<QString> note = nameResults::note(result);
    m_note = styledLabel(note.value_or(QString()), QStringLiteral("font-size: 13px; font-style: italic; color: %1; background: transparent; border: none;").arg(cssColor(kSoftInk)), this);
    m_note->setObjectName(QStringLiteral("resultNote"));
    m_note->setWordWrap(true);
    // The note label exists even without a note and is only hidden, so refresh and noteText never
    // meet a null pointer.
    m_note->setVisible(note.has_value());
    texts->addWidget(m_note);
    row->addLayout(texts, 1);

    m_actions = new QWidget(this);
    auto *buttons = new QHBoxLayout(m_actions);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(2);
    m_add = iconButton("account_tree", accent, tr("Add to Vezad Ivazide"), m_actions);
    m_add->setObjectName(QStringLiteral("addToWorld"));
    // The callback is moved into the connection, which owns it from then on. It is called
    // unchecked, and an empty std::function throws when called, so all three actions must be
    // filled in.
    connect(m_add, &QToolButton::clicked, this, [run = std::move(actions.addToWorld)] { run(); });
    buttons->addWidget(m_add);
    m_save = iconButton("bookmark_border", kSoftInk, tr("Save"), m_actions);
    m_save->setObjectName(QStringLiteral("saveName"));
    connect(m_save, &QToolButton::clicked, this, [run = std::move(actions.toggleSaved)] { run(); });
    buttons->addWidget(m_save);
    m_copy = iconButton("content_copy", kSoftInk, tr("Copy name"), m_actions);
    m_copy->setObjectName(QStringLiteral("copyName"));
    connect(m_copy, &QToolButton::clicked, this, [run = std::move(actions.copy)] { run(); });
    buttons->addWidget(m_copy);
    row->addWidget(m_actions, 0, Qt::AlignVCenter);
    // Hidden actions keep their room: the name does not jump when the pointer comes.
    QSizePolicy keep = m_actions->sizePolicy();
    // sizePolicy returns a copy, so the change takes effect only once it is set back.
    keep.setRetainSizeWhenHidden(true);
    m_actions->setSizePolicy(keep);
    // Runs once all the widgets exist. The flags are still false here, so the add button stays
    // hidden until setState allows filing.
    refresh();
}

QString NameResultTile::nameText() const
{
    return m_name->text();
}

// isHidden asks about the label's own flag, while isVisible would also be false whenever the tile
// or its window is not on screen.
std::optional<QString> NameResultTile::noteText() const
{
    return m_note->isHidden() ? std::nullopt : std::optional(m_note->text());
}

bool NameResultTile::actionsShown() const
{
    return !m_actions->isHidden();
}

void NameResultTile::setState(bool saved, bool canFile, bool narrow)
{
    m_saved = saved;
    m_canFile = canFile;
    m_narrow = narrow;
    m_save->setIcon(common::Icon(saved ? "bookmark" : "bookmark_border", saved ? m_accent : kSoftInk, 20));
    m_save->setToolTip(saved ? tr("Unsave") : tr("Save"));
    // The button shows only an icon, so its spoken name has to follow the tooltip when the saved
    // state flips.
    m_save->setAccessibleName(m_save->toolTip());
    refresh();
}

void NameResultTile::refresh()
{
    const bool highlighted = isHovered() || hasFocusWithin();
    setStyleSheet(tileStyle(objectName(), highlighted, m_accent));
    m_add->setVisible(m_canFile);
    // A saved name keeps its actions in view so that its filled bookmark can be seen, though
    // without the pointer or focus the frame stays plain.
    m_actions->setVisible(highlighted || m_saved || m_narrow);
}

QString HistoryEntryTile::dateText(const std::optional<protocol::Timestamp> &createdAt)
{
    if (!createdAt)
        return {};
    // The C locale keeps month names and AM/PM in English whatever the system language; a local
    // time of 15:07 ends in 3:07 PM.
    return QLocale::c().toString(createdAt->toDateTime().toLocalTime(), QStringLiteral("MMM d, yyyy · h:mm AP"));
}

QString HistoryEntryTile::titleLine(const protocol::NameGeneratorHistory &entry)
{
    QStringList parts{entry.nameType, entry.genre};
    if (entry.setting && !entry.setting->isEmpty())
        parts << *entry.setting;
    // Gender counts for characters only: a Fantasy run for Character with "Any" reads "Character ·
    // Fantasy", and a Place run leaves out whatever gender it carries.
    if (entry.nameType == u"Character" && entry.gender != u"Any")
        parts << entry.gender;
    return parts.join(QStringLiteral(" · "));
}

HistoryEntryTile::HistoryEntryTile(const protocol::NameGeneratorHistory &entry, QStringList names, QColor accent,
                                   std::function<void()> restore, std::function<void()> remove, QWidget *parent)
    : HoverTile(parent), m_id(entry.id), m_accent(accent)
{
    setObjectName(QStringLiteral("historyEntryTile"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 10, 10, 10);
    column->setSpacing(8);
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *title = styledLabel(titleLine(entry), QStringLiteral("font-size: 14px; font-weight: 600; color: %1; background: transparent; border: none;").arg(cssColor(kInk)), this);
    title->setObjectName(QStringLiteral("historyTitle"));
    title->setWordWrap(true);
    texts->addWidget(title);
    QLabel *line = styledLabel(QString::number(names.size()) + tr(" names · ") + dateText(entry.createdAt),
                               QStringLiteral("font-size: 12px; color: %1; background: transparent; border: none;").arg(cssColor(kSoftInk)), this);
    line->setObjectName(QStringLiteral("historyLine"));
    texts->addWidget(line);
    row->addLayout(texts, 1);

    m_actions = new QWidget(this);
    auto *buttons = new QHBoxLayout(m_actions);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(2);
    m_restore = iconButton("restore", accent, tr("Restore results"), m_actions);
    m_restore->setObjectName(QStringLiteral("restoreHistory"));
    connect(m_restore, &QToolButton::clicked, this, [run = std::move(restore)] { run(); });
    buttons->addWidget(m_restore);
    m_expand = iconButton("expand_more", kSoftInk, QString(), m_actions);
    m_expand->setObjectName(QStringLiteral("expandHistory"));
    m_expand->setAccessibleName(tr("Show names"));
    // Folding lives in the tile alone, so a newly built tile starts folded again.
    connect(m_expand, &QToolButton::clicked, this, [this] {
        m_expanded = !m_expanded;
        refresh();
    });
    buttons->addWidget(m_expand);
    m_delete = iconButton("delete_outline", kSoftInk, tr("Delete"), m_actions);
    m_delete->setObjectName(QStringLiteral("deleteHistory"));
    connect(m_delete, &QToolButton::clicked, this, [run = std::move(remove)] { run(); });
    buttons->addWidget(m_delete);
    row->addWidget(m_actions, 0, Qt::AlignVCenter);
    QSizePolicy keep = m_actions->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_actions->setSizePolicy(keep);
    column->addLayout(row);

    m_divider = new QWidget(this);
    m_divider->setFixedHeight(1);
    m_divider->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 20);"));
    column->addWidget(m_divider);
    m_chips = new QWidget(this);
    m_chips->setObjectName(QStringLiteral("historyNames"));
    auto *flow = new FlowLayout(6, m_chips);
    // All chips are made up front and merely hidden, so unfolding only changes visibility. Notes
    // are dropped here.
    for (const QString &name : names) {
        QLabel *chip = styledLabel(nameResults::bareName(name), QStringLiteral("font-size: 12px; color: %1; background: %2; border: none; border-radius: 8px; padding: 3px 8px;")
                                                                     .arg(cssColor(accent), cssColor(withOpacity(accent, 0.1))),
                                   m_chips);
        // chipTexts finds the chips by this object name, so the two must stay the same.
        chip->setObjectName(QStringLiteral("historyName"));
        flow->addWidget(chip);
    }
    column->addWidget(m_chips);
    refresh();
}

void HistoryEntryTile::setNarrow(bool narrow)
{
    m_narrow = narrow;
    refresh();
}

bool HistoryEntryTile::actionsShown() const
{
    return !m_actions->isHidden();
}

// Reads the labels whether or not they are folded away, in the order they were created, which is
// that of the names.
QStringList HistoryEntryTile::chipTexts() const
{
    QStringList texts;
    for (const QLabel *chip : m_chips->findChildren<QLabel *>(QStringLiteral("historyName")))
        texts << chip->text();
    return texts;
}

void HistoryEntryTile::refresh()
{
    const bool highlighted = isHovered() || hasFocusWithin();
    setStyleSheet(tileStyle(objectName(), highlighted, m_accent));
    m_actions->setVisible(highlighted || m_narrow);
    m_expand->setIcon(common::Icon(m_expanded ? "expand_less" : "expand_more", kSoftInk, 20));
    // Unlike the actions, the divider and chips give up their room when hidden, so a folded tile
    // shrinks to its heading row.
    m_divider->setVisible(m_expanded);
    m_chips->setVisible(m_expanded);
}

} // namespace brevadine::app

#include "moc_name_generator_tiles.cpp"
