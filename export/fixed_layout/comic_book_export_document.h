// export/fixed_layout/comic_book_export_document.h: the one flat input of the fixed-layout
// writers and preflights. Every style value is resolved to a number, a colour text or a flag by
// its producer; a picture book is a comic book without panels whose elements are artwork and text.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace brevadine::exporter {

enum class ComicBookExportElementType { artwork, balloon, caption, soundEffect, text };

QString toString(ComicBookExportElementType type);   // "ComicBookExportElementType.artwork"
// The layout record's type text: "sfx" is a sound effect, anything unknown is plain text.
ComicBookExportElementType comicElementTypeFromLayout(const QString &type);

// Coordinates are fractions of the page's trim box, or of the panel's box for an element in a
// panel; lengths are points of the trim box; colours "#RRGGBB".
struct ComicBookExportPanel
{
    QString id;
    int sortOrder = 0;
    int readingOrder = 0;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    double borderWidth = 2;
    double gutter = 8;
    double rotationDegrees = 0;   // the studios turn positive angles clockwise
    QString borderColor = QStringLiteral("#000000");
    double cornerRadius = 0;
    bool clipContent = true;
    std::optional<QString> backgroundColor;   // none: transparent
};

struct ComicBookExportElement
{
    QString id;
    std::optional<QString> panelId;   // none: the element lies on the page
    ComicBookExportElementType type = ComicBookExportElementType::text;
    int sortOrder = 0;
    int readingOrder = 0;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    std::optional<QString> assetId;
    std::optional<QString> text;
    std::optional<double> tailX;   // the tail's tip in the element's own normalised box
    std::optional<double> tailY;
    double fontSize = 18;
    QString shape = QStringLiteral("speech");   // "speech", "thought", "shout", "whisper"
    double rotationDegrees = 0;
    bool bold = false;
    bool italic = false;
    QString alignment = QStringLiteral("center");   // "left", "right", "center", "justify"
    QString fill = QStringLiteral("#FFFFFF");
    QString outline = QStringLiteral("#000000");
    double outlineWidth = 1.5;
    QString color = QStringLiteral("#000000");
    double cropX = 0;
    double cropY = 0;
    double cropWidth = 1;
    double cropHeight = 1;
};

struct ComicBookExportPage
{
    QString id;
    QString backgroundColor = QStringLiteral("#FFFFFF");
    QList<ComicBookExportPanel> panels;   // empty for picture books
    QList<ComicBookExportElement> elements;   // every element of the page, in a panel or not
    // For a page of a two-page spread, the side it takes, so that a two-page reader shows the
    // spread whole; empty for a page on its own.
    QString spreadSide;   // "left" or "right"
};

// The sides of a spread's pages in reading order: left then right, or right then left for a
// book read from right to left; none unless the spread holds two pages.
[[nodiscard]] QString spreadSideOf(qsizetype pageInSpread, qsizetype pagesInSpread, const QString &readingDirection);

struct ComicBookExportAsset
{
    QString id;
    int pixelWidth = 0;
    int pixelHeight = 0;
    std::optional<QString> altText;
    std::optional<QByteArray> bytes;   // none when fetching the image failed
};

struct ComicBookExportDocument
{
    QString id;
    QString title;
    QString language;
    std::optional<QString> creator;
    std::optional<QString> publisher;
    std::optional<QString> isbn;
    std::optional<QDateTime> publicationDate;
    std::optional<QString> coverAssetId;
    std::optional<QString> accessibilitySummary;
    double trimWidthPt = 0;
    double trimHeightPt = 0;
    double bleedPt = 0;
    double safeMarginPt = 0;
    QString readingDirection = QStringLiteral("leftToRight");   // or "rightToLeft"
    QList<ComicBookExportPage> pages;
    QList<ComicBookExportAsset> assets;
};

} // namespace brevadine::exporter
