// app/writing_panels/world_nodes_panel.cpp
#include "app/writing_panels/world_nodes_panel.h"

#include "app/screens/startup_screens.h"
#include "app/state/world_state.h"
#include "app/writing_panels/panel_text.h"
#include "app/writing_panels/wrapping_row.h"
#include "app/workspace/tree/tree_icons.h"
#include "common/icons/icon.h"
#include "common/json_text.h"
#include "protocol/client/call_errors.h"
#include "protocol/client/notice_text.h"
#include "richtext/document/document.h"

#include <QEasingCurve>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace brevadine::app {

using protocol::WorldNode;
using protocol::WorldNodeTemplate;

namespace {

// Shows the entries linked to one scene as a column of cards, or a message in their place. watch()
// subscribes to the scene's entries and calls rebuild(), which reads them, chooses the page and
// makes new cards; later notices about entries or templates run the same rebuild(). When only the
// entry asked for changes, the cards stay and are recoloured through m_cards, which must therefore
// hold just the cards now in the list. Scrolling to that entry follows from the event loop, once
// setInputs() has returned.
constexpr double kWorldNodesPanelPadding = 16;
constexpr double kIconSide = 16;
constexpr int kScrollMs = 300;
constexpr double kScrollAlignment = 0.1;
constexpr int kShownTags = 3;
constexpr int kNotesLines = 3;

QLabel *styledLabel(const QString &text, double points, QFont::Weight weight, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont made = label->font();
    made.setPointSizeF(points);
    made.setWeight(weight);
    label->setFont(made);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, color);
    label->setPalette(colours);
    return label;
}

QPixmap typeIcon(const ToolbarLook &look, protocol::WorldNodeType type, qreal ratio)
{
    const int side = look.px(kIconSide);
    // The pixmap is sized in device pixels but painted in logical ones: a side of 16 at ratio 2
    // gives 32 by 32 pixels, still drawn into a 16 by 16 rectangle. The ratio has to be set before
    // the painter opens for that to hold.
    QPixmap pixmap(QSize(side, side) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    common::Icon(worldTypeLook(type).icon, look.accent).paint(painter, QRectF(0, 0, side, side));
    return pixmap;
}

// A label of at most `lines` lines, cut with an ellipsis at the last word that fits.
class ClampedText : public QLabel
{
public:
    ClampedText(const QString &text, int lines, QWidget *parent) : QLabel(parent), m_full(text), m_lines(lines)
    {
        setWordWrap(true);
        // Ignoring the text's own width lets the layout decide it, so long notes cannot widen the
        // card.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setText(text);
    }

protected:
    // The cut depends on the width, so it is made anew at each resize, and from m_full rather than
    // the shown text: a label that grows wider gets its words back.
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        const QFontMetrics metrics(font());
        const int most = metrics.lineSpacing() * m_lines;
        QString shown = m_full;
        const auto height = [&](const QString &text) {
            return metrics.boundingRect(QRect(0, 0, std::max(1, width()), 100000), Qt::TextWordWrap, text).height();
        };
        if (height(shown) > most) {
            // Binary search over the number of characters kept. The middle is rounded up because
            // low = middle must make progress: with low 4 and high 5 it tries 5, while rounding
            // down would try 4 again and never end.
            qsizetype low = 0;
            qsizetype high = m_full.size();
            while (low < high) {   // the longest start that still fits with its ellipsis
                const qsizetype middle = (low + high + 1) / 2;
                if (height(m_full.left(middle) + QStringLiteral("\u2026")) <= most)
                    low = middle;
                else
                    high = middle - 1;
            }
            // Trimming removes a space left at the cut, so the ellipsis follows the last character
            // directly.
            shown = m_full.left(low).trimmed() + QStringLiteral("\u2026");
        }
        // Setting text asks the layout for a new size, which can lead to another resize; leaving
        // equal text alone lets that settle.
        if (shown != text())
            setText(shown);
        setMaximumHeight(most);
    }

private:
    QString m_full;
    int m_lines;
};

} // namespace

QString worldNodeCardNotes(const QString &notes)
{
    // Only notes that begin like JSON are parsed; plain and empty ones return at once.
    if (!notes.startsWith(u'[') && !notes.startsWith(u'{'))
        return notes;
    try {
        const common::Json decoded = common::parseJson(notes.toUtf8());
        if (!decoded.is_array())
            return notes;
        QString text = richtext::Document::fromJson(decoded).toPlainText();
        // Closing line breaks would use up the few lines a card gives to notes: "Old king\n\n"
        // becomes "Old king".
        while (text.endsWith(u'\n'))
            text.chop(1);
        return text;
    } catch (const std::exception &) {
        return notes;   // not stored rich text after all
    }
}

// Everything but the id is read here and not kept, so a changed entry needs a new card; only the
// highlight is altered later. The template may be null, which leaves out the fields, and is not
// used after construction.
WorldNodeCard::WorldNodeCard(const ToolbarLook &look, const WorldNode &node, const WorldNodeTemplate *nodeTemplate, bool highlighted,
                             QWidget *parent)
    : PanelCard(look, kWorldNodesPanelPadding, parent), m_nodeId(node.id)
{
    setObjectName(QStringLiteral("worldNodeCard"));
    setHighlighted(highlighted);
    QVBoxLayout *column = content();
    column->setSpacing(look.px(6));
    const QColor ink = ToolbarLook::color(kToolbarInk);

    auto *title = new QHBoxLayout;
    title->setSpacing(look.px(8));
    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("worldNodeIcon"));
    icon->setPixmap(typeIcon(look, node.type, devicePixelRatioF()));
    title->addWidget(icon);
    auto *name = styledLabel(node.name, 14, QFont::ExtraBold, ink, this);
    name->setObjectName(QStringLiteral("worldNodeName"));
    // A long name may not widen the card; the tooltip carries what gets cut off.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    name->setToolTip(node.name);
    title->addWidget(name, 1);
    column->addLayout(title);

    if (node.notes && !node.notes->isEmpty()) {
        auto *notes = new ClampedText(worldNodeCardNotes(*node.notes), kNotesLines, this);
        notes->setObjectName(QStringLiteral("worldNodeNotes"));
        // The font must be in place before the layout sizes the label, since ClampedText measures
        // its lines only on a resize.
        QFont made = notes->font();
        made.setPointSizeF(13);
        notes->setFont(made);
        QPalette colours = notes->palette();
        colours.setColor(QPalette::WindowText, ToolbarLook::color(kToolbarInk, 0.75));
        notes->setPalette(colours);
        column->addWidget(notes);
    }

    if (node.tags && !node.tags->empty()) {
        auto *tags = new QWidget(this);
        auto *row = new WrappingRow(look.px(4), tags);
        // The colour is written with its alpha because the plain name() form drops it and would
        // give the tags a solid background.
        const QString fill = ToolbarLook::color(look.colors.storm, 0.2).name(QColor::HexArgb);
        // Five tags show the first three, two tags show both.
        for (qsizetype i = 0; i < std::min<qsizetype>(kShownTags, qsizetype(node.tags->size())); ++i) {
            auto *tag = styledLabel((*node.tags)[size_t(i)], 10, QFont::Normal, ToolbarLook::color(kToolbarInk, 0.85), tags);
            tag->setObjectName(QStringLiteral("worldNodeTag"));
            tag->setStyleSheet(QStringLiteral("background: %1; border-radius: %2px; padding: %3px %4px;")
                                   .arg(fill)
                                   .arg(look.px(4))
                                   .arg(look.px(2))
                                   .arg(look.px(6)));
            row->addWidget(tag);
        }
        column->addWidget(tags);
    }

    if (nodeTemplate && node.extraFields) {
        // Going through the template's fields gives the lines its order; a value whose name the
        // template lacks is not shown. Values are looked up by the field's name but shown under
        // its label.
        for (const protocol::WorldNodeTemplateField &field : nodeTemplate->fields) {
            const QString *value = node.extraFields->find(field.name);
            if (!value || value->isEmpty())
                continue;
            auto *line = new QLabel(this);
            line->setObjectName(QStringLiteral("worldNodeField"));
            line->setWordWrap(true);
            line->setTextFormat(Qt::RichText);
            // The line is rich text, so label and value are escaped to keep a "<" in them literal.
            // Both go into one arg() call: with chained calls, a "%2" inside the label would be
            // replaced by the value.
            line->setText(QStringLiteral("<span style=\"font-size:12pt; font-weight:700\">%1: </span><span style=\"font-size:13pt\">%2</span>")
                              .arg(field.label.toHtmlEscaped(), value->toHtmlEscaped()));
            QPalette colours = line->palette();
            colours.setColor(QPalette::WindowText, ToolbarLook::color(kToolbarInk, 0.85));
            line->setPalette(colours);
            column->addWidget(line);
        }
    }
}

WorldNodesPanel::WorldNodesPanel(ProviderContainer &container, const ToolbarLook &look, const ToolPanelInputs &inputs, QWidget *parent)
    : WritingToolPanel(parent), m_container(container), m_look(look), m_sceneId(inputs.sceneId), m_focus(inputs.focusWorldNodeId),
      m_scrollAnimation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("worldNodesPanel"));
    // The order in which pages are added fixes the numbers used later: 0 asks for a scene, 1 holds
    // the status, 2 the list.
    m_pages = new QStackedLayout(this);
    m_pages->addWidget(panelMessage(look, tr("Select a scene to view linked world nodes"), this));
    auto *status = new QWidget(this);
    m_status = new QVBoxLayout(status);
    m_pages->addWidget(status);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("worldNodesList"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto *list = new QWidget(m_scroll);
    m_list = new QVBoxLayout(list);
    const int padding = look.px(12);
    m_list->setContentsMargins(padding, padding, padding, padding);
    m_list->setSpacing(look.px(6));
    m_scroll->setWidget(list);
    list->setAutoFillBackground(false);   // setWidget fills it; the panel's own colour shows through
    m_pages->addWidget(m_scroll);

    m_scrollAnimation->setDuration(kScrollMs);
    m_scrollAnimation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_scrollAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { m_scroll->verticalScrollBar()->setValue(value.toInt()); });
    // Last, because it may rebuild at once and needs the pages and both layouts.
    watch();
}

WorldNodesPanel::~WorldNodesPanel() = default;

void WorldNodesPanel::setInputs(const ToolPanelInputs &inputs)
{
    // Both comparisons need the old members, so they come before the assignments. Clearing the
    // entry asked for, or asking for the same one again, does not scroll.
    const bool focusMoved = inputs.focusWorldNodeId && inputs.focusWorldNodeId != m_focus;
    const bool sceneMoved = inputs.sceneId != m_sceneId;
    m_focus = inputs.focusWorldNodeId;
    m_sceneId = inputs.sceneId;
    // A new scene needs another subscription and list, and its cards take the highlight from
    // m_focus, already updated. Within the same scene the cards and the scroll position stay.
    if (sceneMoved)
        watch();
    else
        for (auto &[id, card] : m_cards)
            card->setHighlighted(id == m_focus);
    if (focusMoved) {
        // After the frame that shows the new highlight, so the card has its place by then.
        QTimer::singleShot(0, this, &WorldNodesPanel::scrollToHighlighted);
    }
}

void WorldNodesPanel::watch()
{
    m_nodesWatch = {};
    if (!m_sceneId) {
        m_pages->setCurrentIndex(0);
        return;
    }
    m_nodesWatch = m_container.listen(linkedWorldNodesProvider(m_sceneId), [this](const auto *, const auto &) { rebuild(); });
    // Shows the state already at hand, loading included, without waiting for the first notice.
    rebuild();
}

void WorldNodesPanel::rebuild()
{
    // takeAt() hands over only the layout item, so the widget in it has to be deleted as well.
    while (QLayoutItem *item = m_status->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const AsyncValue<WorldNodeList> nodes = m_container.read(linkedWorldNodesProvider(m_sceneId));
    // An error is tested first and wins even if a value is present too.
    if (nodes.hasError() || !nodes.hasValue() || nodes.value().empty()) {
        if (nodes.hasError())
            m_status->addWidget(panelMessage(m_look, tr("Error: ") + protocol::noticeText(nodes.errorPtr()), nullptr));
        else if (!nodes.hasValue())
            m_status->addWidget(new ProgressRing(m_look.px(20), 2, ToolbarLook::color(m_look.colors.mist)), 0, Qt::AlignCenter);
        else
            m_status->addWidget(panelMessage(m_look, tr("No world building nodes detected in this scene."), nullptr));
        m_pages->setCurrentIndex(1);
        return;
    }
    // The templates the entries' fields follow; the list does not carry them.
    const protocol::Uuid projectId = nodes.value().front().projectId;
    // This function also runs from the templates' own callback, so the subscription is replaced
    // only when the project differs; scenes of one project share it.
    if (m_templatesProject != projectId) {
        m_templatesProject = projectId;
        m_templatesWatch = m_container.listen(worldNodeTemplatesProvider(projectId), [this](const auto *, const auto &) { rebuild(); });
    }
    const AsyncValue<protocol::RecordList<WorldNodeTemplate>> templates = m_container.read(worldNodeTemplatesProvider(projectId));
    const auto templateOf = [&](const WorldNode &node) -> const WorldNodeTemplate * {
        // A template carried by the entry itself wins over one found by id. While the templates
        // are loading or have failed the result is null and the card goes without fields; their
        // next notice rebuilds it. The pointer leads into lists that live until this function
        // returns, long enough to construct the cards.
        if (node.template_)
            return &*node.template_;
        if (!node.templateId || !templates.hasValue() || templates.hasError())
            return nullptr;
        for (const WorldNodeTemplate &candidate : templates.value())
            if (candidate.id == node.templateId)
                return &candidate;
        return nullptr;
    };
    while (QLayoutItem *item = m_list->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            // Out of the layout, an old card would still stand where it was until its deferred
            // deletion, so it is hidden first.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    // The map holds plain pointers to the cards just given up for deletion, and both highlighting
    // and scrolling follow them.
    m_cards.clear();
    for (const WorldNode &node : nodes.value()) {
        auto *card = new WorldNodeCard(m_look, node, templateOf(node), node.id == m_focus, m_scroll->widget());
        m_cards[node.id] = card;
        m_list->addWidget(card);
    }
    // Takes up spare height, so that a few cards stay together at the top.
    m_list->addStretch(1);
    m_pages->setCurrentIndex(2);
}

QList<WorldNodeCard *> WorldNodesPanel::cards() const
{
    QList<WorldNodeCard *> shown;
    // Read from the layout to keep the order shown, as m_cards is sorted by id. The closing
    // stretch has no widget and drops out at the cast.
    for (int i = 0; i < m_list->count(); ++i)
        if (auto *card = qobject_cast<WorldNodeCard *>(m_list->itemAt(i)->widget()))
            shown.append(card);
    return shown;
}

bool WorldNodesPanel::isScrolling() const
{
    return m_scrollAnimation->state() == QAbstractAnimation::Running;
}

void WorldNodesPanel::scrollToHighlighted()
{
    if (!m_focus)
        return;
    const auto found = m_cards.find(*m_focus);
    if (found == m_cards.end())
        return;   // the scene does not mention it
    const WorldNodeCard *card = found->second;
    // Cards just added may not have been placed yet; this applies the pending layout so that the
    // position and height below are current.
    m_scroll->widget()->layout()->activate();
    const int free = m_scroll->viewport()->height() - card->height();
    QScrollBar *bar = m_scroll->verticalScrollBar();
    // With a viewport of 500 and a card of 200, 300 is free and the card stops 30 below the top:
    // at y 800 the target is 770. A card at y 12 would give -18, which is held at the bar's
    // minimum.
    const int target = std::clamp(card->y() - qRound(free * kScrollAlignment), bar->minimum(), bar->maximum());
    m_scrollAnimation->stop();
    m_scrollAnimation->setStartValue(bar->value());
    m_scrollAnimation->setEndValue(target);
    m_scrollAnimation->start();
}

} // namespace brevadine::app
