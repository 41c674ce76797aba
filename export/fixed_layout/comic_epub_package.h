// export/fixed_layout/comic_epub_package.h: the documents of a fixed-layout EPUB beside its pages:
// container, stylesheet, package, navigation and cover. Each is a fixed template, line for line.
#pragma once

#include "export/fixed_layout/comic_book_export_document.h"
#include "export/fixed_layout/comic_epub_assets.h"

#include <QString>

namespace brevadine::exporter::comic_epub {

inline constexpr auto kXhtmlNamespace = "http://www.w3.org/1999/xhtml";
inline constexpr auto kEpubNamespace = "http://www.idpf.org/2007/ops";
inline constexpr auto kSvgNamespace = "http://www.w3.org/2000/svg";

[[nodiscard]] QString containerXml();
// With the four font faces of the lettering family first when the fonts are embedded.
[[nodiscard]] QString comicStylesheet(bool withFontFaces);
// "page-0001": four digits, more when the book has more pages.
[[nodiscard]] QString pageName(qsizetype pageIndex);
[[nodiscard]] QString packageOpf(const ComicBookExportDocument &document, const EpubAssets &assets, qsizetype fontCount);
// withCover: the package holds the cover page, which the landmarks name.
[[nodiscard]] QString navXhtml(const ComicBookExportDocument &document, bool withCover);
// The cover's main element, from "  <main" to "</main>"; idAttribute and href as the caller places it.
[[nodiscard]] QString coverMain(const ComicBookExportDocument &document, const EpubAsset &cover, const QString &idAttribute,
                                const QString &href);
[[nodiscard]] QString coverXhtml(const ComicBookExportDocument &document, const EpubAsset &cover);

// The language as the package and every page carry it: trimmed, as the preflight checks it.
[[nodiscard]] QString languageText(const ComicBookExportDocument &document);

} // namespace brevadine::exporter::comic_epub
