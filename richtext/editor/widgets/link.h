// richtext/editor/widgets/link.h: the link under an editor's selection as the link dialogs show it,
// and the way a dialog's answer is written back over the whole link.
#pragma once

#include "richtext/controller/rich_controller.h"
#include "richtext/editor/widgets/text_geometry.h"

#include <optional>

namespace brevadine::richtext {

class RichTextLink
{
public:
    RichTextLink(QString text, std::optional<QString> link) : m_text(std::move(text)), m_link(std::move(link)) {}

    // The whole text of the linked leaf at the selection's start (U+FFFC for an embed), or the
    // selected text without a link.
    static RichTextLink prepare(const RichController &controller);
    // Replaces the whole link around the selection's start (or the selection) with text, linked
    // to link; without a link the text is left unlinked.
    void submit(RichController &controller) const;
    static bool isSelected(const RichController &controller);

    [[nodiscard]] const QString &text() const { return m_text; }
    [[nodiscard]] const std::optional<QString> &link() const { return m_link; }
    friend bool operator==(const RichTextLink &, const RichTextLink &) = default;

private:
    QString m_text;
    std::optional<QString> m_link;
};

// The document range of the link leaf belongs to: its neighbours in the line with an equal "link".
[[nodiscard]] TextRange getLinkRange(const Leaf &leaf);

// What the link action picker answers; this system has no actions to offer.
enum class LinkMenuAction { None };
[[nodiscard]] QString linkMenuActionName(LinkMenuAction action);   // "LinkMenuAction.none"
[[nodiscard]] LinkMenuAction defaultLinkActionPickerDelegate(const QString &link, const Node *node);

} // namespace brevadine::richtext
