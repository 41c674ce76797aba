// app/export/fixed_layout_epub_pages.h: the pages of a fixed-layout book's one-page HTML preview,
// read back from the markup the EPUB writer makes (positioned panels and elements, cropped
// artwork, balloon shapes and lettering) so that our own view can draw them. Nothing is fetched
// and nothing runs: pictures are read only from data addresses, every other address is ignored,
// and scripts, styles and the hidden reading-order text are skipped.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QPainterPath>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

namespace brevadine::app {

struct EpubPreviewShape
{
    QPainterPath path;
    QColor fill;
    QColor stroke;
    double strokeWidth = 0;
    bool dashed = false;
    bool roundJoins = false;
};

struct EpubPreviewItem
{
    enum class Kind { box, artwork, balloon, lettering, picture };
    Kind kind = Kind::box;
    QRectF rect;                 // in the owner's CSS pixels (its padding box)
    double rotationDegrees = 0;  // about the centre
    // A box: a panel or an element's frame.
    double borderWidth = 0;
    QColor borderColor;
    double cornerRadius = 0;
    std::optional<QColor> background;
    bool clip = false;
    // Artwork: the part of the picture shown (its viewBox), the data address's range in the html.
    QRectF viewBox;
    qsizetype dataFrom = 0;
    qsizetype dataLength = 0;
    QString pictureName;         // "../images/<name>": shown only from the pictures handed in with the markup
    bool slice = true;           // preserveAspectRatio slice (cover) rather than meet
    bool stretched = false;      // preserveAspectRatio none: the viewBox fills the box, proportions not kept
    // A balloon: its shapes in its viewBox (0 0 100 100 when none) stretched over the frame.
    QList<EpubPreviewShape> shapes;
    // A picture: the size the markup gives it, in viewBox units.
    QSizeF imageSize;
    // Lettering.
    QString text;
    double fontSize = 16;
    bool bold = false;
    bool italic = false;
    Qt::Alignment alignment = Qt::AlignHCenter;
    QColor color = Qt::black;
    std::optional<QColor> outline;   // sound effects' outline
    double padding = 5;
    QList<EpubPreviewItem> children;
};

struct EpubPreviewPage
{
    QString anchor;   // the id the navigation bar links to
    QString label;    // "Page 3", "Digital cover"
    QSizeF size;
    QColor background = Qt::white;
    QList<EpubPreviewItem> items;
};

struct EpubPreviewLink
{
    QString label;
    QString anchor;
};

struct EpubPreviewPages
{
    QList<EpubPreviewPage> pages;
    QList<EpubPreviewLink> links;
};

// Reads the preview's pages; markup it does not know is passed over. A picture named
// "../images/<name>" is kept only when pictures holds that name.
[[nodiscard]] EpubPreviewPages readEpubPreviewPages(const QString &html, const QHash<QString, QByteArray> *pictures = nullptr);

// The preview's markup with its pages read from it, made on a worker: a long book's preview is
// hundreds of megabytes of text, which the window would otherwise wait for while it is read.
struct ReadEpubPreview
{
    QString html;
    EpubPreviewPages pages;                // its pictures are ranges of html or names in pictures
    QHash<QString, QByteArray> pictures;   // by file name, for markup that refers to them
};
[[nodiscard]] ReadEpubPreview readEpubPreview(QString html, QHash<QString, QByteArray> pictures = {});

// The picture bytes of a data address ("data:image/png;base64,..."); empty for any other address.
[[nodiscard]] QByteArray dataAddressBytes(QStringView address);

} // namespace brevadine::app
