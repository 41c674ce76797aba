// richtext/editor/widgets/link.cpp
#include "richtext/editor/widgets/link.h"

namespace brevadine::richtext {

namespace {

// A link attribute that is present but unset counts as no link. A value that is not a string comes
// back as its JSON text, so a dialog still has something to show.
std::optional<QString> selectionLink(const RichController &controller)
{
    const Style style = controller.getSelectionStyle();
    const Attribute *link = style.attribute(keys::link);
    if (!link || link->isUnset())
        return std::nullopt;
    return link->value().is_string() ? toQString(link->value()) : jsonText(link->value());
}

const Leaf *leafAt(const RichController &controller, qsizetype offset)
{
    return controller.document().querySegmentLeafNode(offset).leaf;
}

// Answers false for null, which ends both walks in getLinkRange at the first or last node.
bool sameLink(const Node *node, const Attribute &link)
{
    if (!node || !node->isLeaf())
        return false;
    const Attribute *other = node->style().attribute(keys::link);
    return other && *other == link;
}

} // namespace

RichTextLink RichTextLink::prepare(const RichController &controller)
{
    const std::optional<QString> link = selectionLink(controller);
    const TextSelection &selection = controller.selection();
    const qsizetype start = selection.start();
    if (link) {
        if (const Leaf *leaf = leafAt(controller, start)) {
            const auto *text = dynamic_cast<const RichText *>(leaf);
            return RichTextLink(text ? text->text() : QString(QChar(0xFFFC)), link);
        }
    }
    const qsizetype length = selection.end() - start;
    return RichTextLink(length > 0 ? controller.document().getPlainText(start, length) : QString(), link);
}

void RichTextLink::submit(RichController &controller) const
{
    // Copied, where prepare() holds a reference: the edits below go through the same controller
    // and may move its selection.
    const TextSelection selection = controller.selection();
    TextRange range{selection.start(), selection.end()};
    if (selectionLink(controller)) {
        if (const Leaf *leaf = leafAt(controller, range.start))
            range = getLinkRange(*leaf);
    }
    // The text goes in before the link, so formatText counts the new length. A link at 4 to 9
    // replaced by "hi" is formatted from 4 to 6. A null value takes the link off.
    controller.replaceText(range.start, range.end - range.start, m_text, std::nullopt);
    const Json value = m_link ? toJson(*m_link) : Json(nullptr);
    controller.formatText(range.start, m_text.size(), *Attribute::fromKeyValue(keys::link, value));
}

bool RichTextLink::isSelected(const RichController &controller)
{
    return selectionLink(controller).has_value();
}

// Walks outwards from the leaf while the neighbours carry an equal link. With equal links on
// leaves at 10 (length 3) and 13 (length 5), the second leaf steps back to 10, adds up 8 and
// answers 10 to 18. A leaf without a link answers its own extent.
TextRange getLinkRange(const Leaf &leaf)
{
    const Attribute *link = leaf.style().attribute(keys::link);
    qsizetype start = leaf.documentOffset();
    qsizetype length = leaf.length();
    if (!link)
        return {start, start + length};
    for (const Node *node = leaf.previous(); sameLink(node, *link); node = node->previous()) {
        start = node->documentOffset();
        length += node->length();
    }
    for (const Node *node = leaf.next(); sameLink(node, *link); node = node->next())
        length += node->length();
    return {start, start + length};
}

QString linkMenuActionName(LinkMenuAction) { return QStringLiteral("LinkMenuAction.none"); }

LinkMenuAction defaultLinkActionPickerDelegate(const QString &, const Node *) { return LinkMenuAction::None; }

} // namespace brevadine::richtext
