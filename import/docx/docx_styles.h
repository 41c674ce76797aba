// import/docx/docx_styles.h: what the styles part of a Word document says about the text: which
// paragraph styles are headings, and the bold, italic, underline and strike-through a run takes
// from its character style, its paragraph's style and the document's defaults when its own
// properties do not set them (LibreOffice writes its strong and emphasis spans this way).
#pragma once

#include "import/docx/docx_numbering.h"
#include "import/text/delta_ops.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

#include <pugixml.hpp>

#include <optional>

namespace brevadine::importer {

// "Heading" or "heading" and one digit, as a style id: its level.
[[nodiscard]] std::optional<int> headingIdLevel(const QString &styleId);

// The four properties as a run or a style sets them; unset ones come from further out.
struct RunToggles
{
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    std::optional<bool> strike;

    // Each property this one leaves unset, taken from outer.
    void fillFrom(const RunToggles &outer);
    [[nodiscard]] InlineStyle style() const;
};

// The list a paragraph properties element (pPr) puts its paragraph in; none without numPr.
[[nodiscard]] std::optional<NumberingRef> readNumbering(pugi::xml_node paragraphProperties);

// The toggles an rPr element sets ("b", "i", "u", "strike"; "0", "false" and "none" switch off).
[[nodiscard]] RunToggles readToggles(pugi::xml_node runProperties);

class DocxStyles
{
public:
    // An empty or unreadable part gives no styles: runs then keep only their own properties.
    [[nodiscard]] static DocxStyles parse(const QByteArray &stylesPart);

    // A run's style: its own properties, then its character style, then the paragraph's style
    // (or the default paragraph style), then the document defaults; each style through the
    // styles it is based on. The nearest setting wins.
    [[nodiscard]] InlineStyle runStyle(pugi::xml_node runProperties, const QString &paragraphStyleId) const;

    // The list a paragraph style numbers its paragraphs in, through the styles it is based on.
    [[nodiscard]] std::optional<NumberingRef> numbering(const QString &paragraphStyleId) const;

    // A table of contents' own styles ("toc 1", "TOC Heading"): its entries are no text of the book.
    [[nodiscard]] bool isContents(const QString &paragraphStyleId) const { return m_contents.contains(paragraphStyleId); }

    QHash<QString, int> headings;   // style id to heading level, 0 to 9

private:
    struct StyleDef
    {
        QString basedOn;
        RunToggles toggles;
        std::optional<NumberingRef> numbering;
    };
    [[nodiscard]] RunToggles chain(const QHash<QString, StyleDef> &family, const QString &id) const;

    QHash<QString, StyleDef> m_paragraph;
    QHash<QString, StyleDef> m_character;
    QSet<QString> m_contents;
    QString m_defaultParagraph;
    RunToggles m_defaults;
};

} // namespace brevadine::importer
