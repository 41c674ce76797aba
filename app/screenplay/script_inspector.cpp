// app/screenplay/script_inspector.cpp
#include "app/screenplay/script_inspector.h"

#include "app/components/press_keys.h"
#include "common/icons/icon.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace brevadine::app {

using screenplay::ScriptBlock;

namespace {

// Builds two side panels over a script: editable metadata for one block, and a list of scene
// starts that can be picked or moved. Neither panel changes the script itself. An edit or a move
// goes out through a callback, and the new state shows once the host calls setBlock() or
// setDocument() again. Both setters compare what arrives with what they hold, so widgets are kept
// where possible and an author's typing survives the round trip. The outline posts its callbacks
// to the event loop, while the inspector calls its own straight from the text change.
const QColor kMuted(0x9C, 0xA0, 0xC0);
const QColor kInspectorPrimary(0x8A, 0xA4, 0xFF);
const QColor kInk(0xE6, 0xE8, 0xF5);

// Any key without a branch of its own falls through to the production notes label, so a key added
// to kKeys needs a branch here too.
QString labelOf(const char *key)
{
    const QString name = QString::fromLatin1(key);
    if (name == u"synopsis")
        return QObject::tr("Synopsis");
    if (name == u"timing")
        return QObject::tr("Timing");
    if (name == u"location")
        return QObject::tr("Location");
    if (name == u"characters")
        return QObject::tr("Characters (comma separated)");
    return QObject::tr("Production notes");
}

// A heading on one line, cut with an ellipsis at whatever width its row leaves it: the panel
// narrows beside a narrow script, where a heading cut at a fixed 200 px pushed the move
// buttons out of the row.
class HeadingLabel final : public QLabel
{
public:
    using QLabel::QLabel;
    // The row's layout reads this as the preferred width: a heading 340 px wide asks for 200, one
    // 120 px wide asks for 120. The stretch given to the label in the row can still widen it.
    [[nodiscard]] QSize sizeHint() const override
    {
        const QSize full = QLabel::sizeHint();
        return {std::min(full.width(), 200), full.height()};
    }
    // The smallest width the layout may squeeze the heading to. QLabel's own minimum for unwrapped
    // text is the whole text, which would keep the row from narrowing.
    [[nodiscard]] QSize minimumSizeHint() const override
    {
        return {fontMetrics().horizontalAdvance(QStringLiteral("INT\u2026")), QLabel::minimumSizeHint().height()};
    }

protected:
    // Elides at paint time, so each resize cuts afresh from the full text(). QLabel's own painting
    // is replaced, not extended: rich text, pixmaps or alignment set on this label would not show.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        const QRect room = contentsRect();
        painter.drawText(room, Qt::AlignVCenter | Qt::AlignLeft, fontMetrics().elidedText(text(), Qt::ElideRight, room.width()));
    }
};

// A row of the outline: the whole row selects its scene, with a click or Enter or Space.
class OutlineSceneRow : public QWidget
{
public:
    // `position` and `count` are fixed for the row's life: they decide the number, the object
    // name, the enabled buttons and the move targets. A row whose place or scene count changes
    // must therefore be made again.
    OutlineSceneRow(const QString &id, const QString &heading, int position, int count, bool focused,
                    const std::function<void(const QString &)> &onSelect, const std::function<void(const QString &, int)> &onMove,
                    QWidget *parent)
        : QWidget(parent), m_id(id), m_onSelect(onSelect)
    {
        setObjectName(QStringLiteral("outlineScene_") + QString::number(position));
        // Without this attribute a plain QWidget subclass does not paint the background its style
        // sheet gives it.
        setAttribute(Qt::WA_StyledBackground);
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(heading.isEmpty() ? tr("(untitled)") : heading.section(u'\n', 0, 0));
        if (focused)   // the row alone: its move buttons keep their own look
            setStyleSheet(QStringLiteral("#%1 { background: rgba(138, 164, 255, 41); border-radius: 6px; }").arg(objectName()));
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(8, 4, 4, 4);
        auto *number = new QLabel(QString::number(position + 1), this);
        number->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(focused ? kInspectorPrimary.name() : kMuted.name()));
        auto *text = new HeadingLabel(this);
        QFont font = text->font();
        font.setWeight(focused ? QFont::DemiBold : QFont::Normal);
        text->setFont(font);
        // Its own ink: the panel's dark ground is not the theme's, whose text is dark.
        text->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(kInk.name()));
        const QString shown = heading.isEmpty() ? tr("(untitled)") : heading.section(u'\n', 0, 0);
        text->setText(shown);
        text->setToolTip(shown);
        const auto button = [this](const char *icon, const QString &tip, bool enabled, std::function<void()> run) {
            auto *made = new QToolButton(this);
            made->setIcon(common::Icon(icon, kMuted, 16));
            made->setToolTip(tip);
            made->setAccessibleName(tip);
            made->setAutoRaise(true);
            made->setEnabled(enabled);
            connect(made, &QToolButton::clicked, this, std::move(run));
            return made;
        };
        row->addWidget(number);
        row->addWidget(text, 1);
        // Positions count scenes from 0, not blocks, and the callback gets the target place. In a
        // script of 3 scenes the row numbered 2 has position 1, so up asks for 0 and down for 2;
        // the first row's up button and the last row's down button are disabled.
        row->addWidget(button("arrow_upward", tr("Move scene up"), position > 0, [onMove, id, position] { onMove(id, position - 1); }));
        row->addWidget(
            button("arrow_downward", tr("Move scene down"), position < count - 1, [onMove, id, position] { onMove(id, position + 1); }));
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A press that is dragged off the row before release selects nothing.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onSelect(m_id);
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        if (pressesFocusedItem(*event))
            m_onSelect(m_id);
        else
            QWidget::keyPressEvent(event);
    }

private:
    QString m_id;
    std::function<void(const QString &)> m_onSelect;
};

} // namespace

MetadataField::MetadataField(const QString &label, const QString &value, std::function<void(const QString &)> onChanged, QWidget *parent)
    : QWidget(parent), m_value(value)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto *caption = new QLabel(label, this);
    caption->setStyleSheet(QStringLiteral("color: %1;").arg(kMuted.name()));
    // The initial value goes in before textChanged is connected, so making a field never reports
    // an edit.
    m_edit = new QPlainTextEdit(value, this);
    m_edit->setAccessibleName(label);
    m_edit->setFixedHeight(56);
    column->addWidget(caption);
    column->addWidget(m_edit);
    connect(m_edit, &QPlainTextEdit::textChanged, this, [this, onChanged = std::move(onChanged)] {
        if (!m_setting)
            onChanged(m_edit->toPlainText());
    });
}

// m_value is the last stored value, not the text on screen. With "Noon" stored, typing a trailing
// blank brings "Noon" back and returns early; typing on to "Noon sun " brings back "Noon sun",
// which updates m_value but leaves the text alone because its trimmed form matches.
void MetadataField::setValue(const QString &value)
{
    if (value == m_value)
        return;
    m_value = value;
    // The field's own keystroke comes back trimmed: what the author typed, blanks and caret, stays.
    if (m_edit->toPlainText().trimmed() != value) {
        // setPlainText() emits textChanged before it returns; the flag keeps that from being
        // reported as the author's edit.
        m_setting = true;
        m_edit->setPlainText(value);
        m_setting = false;
    }
}

ScriptInspector::ScriptInspector(std::function<void(const screenplay::ScriptMetadata &)> onMetadataChanged, QWidget *parent)
    : QWidget(parent), m_onChanged(std::move(onMetadataChanged))
{
    setObjectName(QStringLiteral("scriptInspector"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    m_type = new QLabel(this);
    m_type->setObjectName(QStringLiteral("scriptInspectorType"));
    m_type->setStyleSheet(QStringLiteral("color: %1; font-size: 10pt;").arg(kMuted.name()));
    column->addWidget(m_type);
    // The fields get a layout of their own so that setBlock() can append to it while the stretch
    // stays below them.
    m_fields = new QVBoxLayout;
    m_fields->setSpacing(10);
    column->addLayout(m_fields);
    column->addStretch(1);
}

// Pairs kKeys with m_shown by index, so both must keep the same order. Returns null for an unknown
// key, and for every key before the first setBlock().
MetadataField *ScriptInspector::field(const char *key) const
{
    for (int n = 0; n < int(std::size(kKeys)); ++n)
        if (qstrcmp(kKeys[n], key) == 0 && n < m_shown.size())
            return m_shown[n];
    return nullptr;
}

void ScriptInspector::setBlock(const ScriptBlock &block)
{
    // Must be worked out before m_block is overwritten on the next line.
    const bool sameBlock = m_block && m_block->id == block.id;
    m_block = block;
    m_type->setText(screenplay::elementTypeLabel(block.type));
    // The same block keeps its field widgets, and with them the focus and caret of the one being
    // typed in.
    if (sameBlock) {
        for (int n = 0; n < m_shown.size(); ++n)
            m_shown[n]->setValue(block.metadata.text(kKeys[n]));
        return;
    }
    // Deletes the old fields at once, which also takes them out of the layout; pointers got
    // earlier from field() are dead after this.
    qDeleteAll(m_shown);
    m_shown.clear();
    for (const char *key : kKeys) {
        // The lambda may keep `key` as a bare pointer because kKeys holds string literals.
        auto *made = new MetadataField(labelOf(key), block.metadata.text(key), [this, key](const QString &text) {
            if (!m_block)
                return;
            // Trimmed, or the entry removed when nothing is left; the other entries keep their order.
            const screenplay::ScriptMetadata next = m_block->metadata.withText(key, text.trimmed());
            // m_block is not updated here. The next edit starts from the metadata of the last
            // setBlock(), so the host has to pass the changed block back, or an edit in another
            // field would be reported without this one.
            m_onChanged(next);
        }, this);
        made->setObjectName(block.id + u'_' + QString::fromLatin1(key));
        m_fields->addWidget(made);
        m_shown.push_back(made);
    }
}

ScriptOutline::ScriptOutline(std::function<void(const QString &)> onSelect, std::function<void(const QString &, int)> onMoveScene,
                             QWidget *parent)
    : QWidget(parent)
{
    // Each answer changes the script, which rebuilds the outline and deletes the row or button
    // that asked: so it runs once that control's own event has ended.
    m_onSelect = [this, call = std::move(onSelect)](const QString &id) {
        // The lambda holds copies of the callback and id, so it does not need the row to be alive.
        // With `this` as context, the call is dropped if the outline is destroyed first.
        QTimer::singleShot(0, this, [call, id] { if (call) call(id); });
    };
    m_onMoveScene = [this, call = std::move(onMoveScene)](const QString &id, int position) {
        QTimer::singleShot(0, this, [call, id, position] { if (call) call(id, position); });
    };
    setObjectName(QStringLiteral("scriptOutline"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    m_rows = new QVBoxLayout;
    m_rows->setSpacing(2);
    column->addLayout(m_rows);
    column->addStretch(1);
}

void ScriptOutline::setDocument(const screenplay::ScriptDocument &document, const std::optional<QString> &focusedBlockId)
{
    QList<ShownScene> scenes;
    // A row counts as focused only when the scene start itself has the focus; a focused block
    // further down the scene highlights no row.
    for (const ScriptBlock &block : document.blocks)
        if (screenplay::isSceneStart(block.type))
            scenes.push_back(ShownScene{block.id, block.text, focusedBlockId == block.id});
    // Before the first document m_shown holds no list, which differs from an empty one, so a
    // script without scenes still gets its note.
    if (m_shown == scenes)
        return;
    const int count = int(scenes.size());
    // The same ids in the same order mean every position and the count still hold, so rows that
    // are not remade keep correct numbers and buttons.
    const bool sameScenes = m_shown && !scenes.isEmpty() && m_shown->size() == scenes.size() &&
                            std::ranges::equal(*m_shown, scenes, {}, &ShownScene::id, &ShownScene::id);
    if (sameScenes) {
        // A heading typed into or the focus moved: those rows alone are made again.
        for (int n = 0; n < count; ++n) {
            if ((*m_shown)[n] == scenes[n])
                continue;
            // takeAt() hands over the item without deleting it or its widget, so both are deleted
            // here, the widget first since it is reached through the item. Inserting at n restores
            // the indexes: when the focus goes from scene 0 to scene 2, rows 0 and 2 are replaced
            // and row 1 stays.
            QLayoutItem *item = m_rows->takeAt(n);
            delete item->widget();
            delete item;
            m_rows->insertWidget(n, makeRow(scenes[n], n, count));
        }
        m_shown = std::move(scenes);
        return;
    }
    // Clears the empty note as well as rows, since both live in m_rows.
    while (QLayoutItem *item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_shown = scenes;
    if (scenes.isEmpty()) {
        auto *none = new QLabel(tr("Scene headings appear here."), this);
        none->setStyleSheet(QStringLiteral("color: %1;").arg(kMuted.name()));
        m_rows->addWidget(none);
        return;
    }
    for (int n = 0; n < count; ++n)
        m_rows->addWidget(makeRow(scenes[n], n, count));
}

// Rows are given the deferring wrappers set up in the constructor, never the host's callbacks
// directly, because a direct call could delete the row while it is still handling its event.
QWidget *ScriptOutline::makeRow(const ShownScene &scene, int position, int count)
{
    return new OutlineSceneRow(scene.id, scene.text, position, count, scene.focused, m_onSelect, m_onMoveScene, this);
}

} // namespace brevadine::app

#include "moc_script_inspector.cpp"
