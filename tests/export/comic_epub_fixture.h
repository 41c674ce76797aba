// tests/export/comic_epub_fixture.h: small comic books for the EPUB writer's tests: a plain one
// without a cover, and one with a cover, every kind of element, rotated panels and awkward texts.
#pragma once

#include "export/fixed_layout/comic_book_export_document.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTimeZone>

namespace brevadine::exporter::comic_epub_fixture {

// Draws the ellipse over the middle half so that the picture is not one flat colour. Nothing in it
// is random: equal arguments give equal bytes, which the package test needs when it compares an
// entry with a freshly built comic. If the format cannot be written, the result is empty.
inline QByteArray encoded(int width, int height, const char *format, QColor colour = QColor(40, 90, 140))
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.setBrush(QColor(240, 200, 80));
    painter.drawEllipse(QRect(width / 4, height / 4, width / 2, height / 2));
    // The painter has to let go of the image before it is saved; otherwise it would still be
    // painting on it until the function ends.
    painter.end();
    QByteArray bytes;
    // The buffer writes straight into the byte array, which therefore has to outlive it; being
    // declared first, it is destroyed last.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Position and size are fractions, not points: of the panel once the caller sets panelId, and of
// the page if it stays unset. One number serves as both drawing and reading order. Everything else
// keeps the struct's defaults, which several expected texts rely on.
inline ComicBookExportElement element(const char *id, ComicBookExportElementType type, int order, double x, double y, double width,
                                      double height)
{
    ComicBookExportElement made;
    made.id = QString::fromLatin1(id);
    made.type = type;
    made.sortOrder = made.readingOrder = order;
    made.x = x;
    made.y = y;
    made.width = width;
    made.height = height;
    return made;
}

// Fractions of the whole page: on a page 612 points wide, x 0.25 and width 0.5 give 153 and 306.
// Border, gutter, radius and colours stay at their defaults until the caller changes them.
inline ComicBookExportPanel panel(const char *id, int order, double x, double y, double width, double height)
{
    ComicBookExportPanel made;
    made.id = QString::fromLatin1(id);
    made.sortOrder = made.readingOrder = order;
    made.x = x;
    made.y = y;
    made.width = width;
    made.height = height;
    return made;
}

// Two pages, each a panel with artwork and a balloon; no cover.
inline ComicBookExportDocument plainComic()
{
    using Type = ComicBookExportElementType;
    ComicBookExportDocument document;
    // With no ISBN set, this id is what the package gives as the book's identifier.
    document.id = QStringLiteral("0f8e2a4c-3b1d-4c6e-9a7f-5d2b1c0e9f83");
    document.title = QStringLiteral("Harbour Lights");
    document.language = QStringLiteral("en");
    document.trimWidthPt = 504;
    document.trimHeightPt = 756;
    // The declared size equals the encoded one here, unlike in the rich comic.
    document.assets.append({QStringLiteral("sea"), 300, 450, QStringLiteral("A grey sea under rain"), encoded(300, 450, "PNG")});
    // Both pages use the ids "frame", "art" and "talk", so the writer has to manage with ids that
    // are unique only within their page.
    for (int p = 0; p < 2; ++p) {
        ComicBookExportPage page;
        page.id = QStringLiteral("page-%1").arg(p + 1);
        page.panels.append(panel("frame", 0, 0.05, 0.05, 0.9, 0.9));
        ComicBookExportElement art = element("art", Type::artwork, 0, 0, 0, 1, 1);
        art.panelId = QStringLiteral("frame");
        art.assetId = QStringLiteral("sea");
        ComicBookExportElement balloon = element("talk", Type::balloon, 1, 0.1, 0.1, 0.4, 0.2);
        balloon.panelId = QStringLiteral("frame");
        balloon.text = p == 0 ? QStringLiteral("Is that the ferry?") : QStringLiteral("Too late.");
        // Tests change this comic through elements[0] for the artwork and elements[1] for the
        // balloon, so the order in this list must stay.
        page.elements = {art, balloon};
        document.pages.append(page);
    }
    return document;
}

// One page with every element type, a rotated panel and one that does not clip, and a second
// page whose panels have no words; a cover; texts that need escaping everywhere.
inline ComicBookExportDocument richComic()
{
    using Type = ComicBookExportElementType;
    ComicBookExportDocument document;
    document.id = QStringLiteral("7d0c6b1e-2f4a-4b8c-9d3e-1a2b3c4d5e6f");
    document.title = QStringLiteral("Tom & Jerry's \"Night\" <Harbour>");
    // Holds every character that XML escapes: ampersand, apostrophe, quotes and both angle
    // brackets.
    document.language = QStringLiteral(" en-GB ");
    document.creator = QStringLiteral(" Ada Inkwell ");
    document.publisher = QStringLiteral("Harbour & Co");
    document.isbn = QStringLiteral(" 978-1-4028-9462-6 ");
    document.publicationDate = QDateTime(QDate(2024, 3, 9), QTime(23, 30), QTimeZone(-5 * 3600));
    document.coverAssetId = QStringLiteral("Cover Art");
    document.trimWidthPt = 612;
    document.trimHeightPt = 792;
    // The order counts: the cover must stay first, and "!!!" fourth, since its file is named after
    // that place. "sea 1" and "SEA-1" differ as ids but reduce to the same file name. The declared
    // sizes are larger than the encoded pictures, which shows that crops are worked out from the
    // declared ones.
    document.assets = {
        {QStringLiteral("Cover Art"), 612, 792, QStringLiteral("  A lighthouse at dusk  "), encoded(612, 792, "PNG")},
        {QStringLiteral("sea 1"), 2000, 1000, QStringLiteral("The sea & the sky"), encoded(200, 100, "PNG")},
        {QStringLiteral("SEA-1"), 400, 300, QStringLiteral("A gull"), encoded(40, 30, "PNG")},
        {QStringLiteral("!!!"), 300, 300, std::nullopt, encoded(30, 30, "JPEG")},
        {QStringLiteral("fetch-failed"), 300, 300, QStringLiteral("Never fetched"), std::nullopt},
    };

    ComicBookExportPage first;
    first.id = QStringLiteral("p1");
    first.backgroundColor = QStringLiteral("#F4F1EA");
    ComicBookExportPanel top = panel("Top Panel", 0, 0.25, 0.05, 0.5, 0.4);
    top.rotationDegrees = -7.5;
    top.backgroundColor = QStringLiteral("#FFEECC80");
    ComicBookExportPanel bottom = panel("bottom", 1, 0.05, 0.5, 0.9, 0.45);
    bottom.cornerRadius = 6;
    bottom.clipContent = false;
    bottom.borderColor = QStringLiteral("red");
    bottom.borderWidth = 3;
    bottom.gutter = 12.5;
    first.panels = {bottom, top};   // drawn and read by their orders, not their places in the list

    ComicBookExportElement art = element("sea-art", Type::artwork, 0, 0, 0, 1, 1);
    art.panelId = top.id;
    art.assetId = QStringLiteral("sea 1");
    art.cropX = 0.2;
    art.cropY = 0.1;
    art.cropWidth = 0.5;
    art.cropHeight = 0.5;
    // No tail is set, so the expected page shows the default: 0.5 across and 1 down, the middle of
    // the lower edge.
    ComicBookExportElement speech = element("speech", Type::balloon, 1, 0.5, 0.05, 0.45, 0.3);
    speech.panelId = top.id;
    speech.text = QStringLiteral("Fish & chips?");
    ComicBookExportElement gull = element("gull", Type::artwork, 2, 0.05, 0.05, 0.3, 0.4);
    gull.panelId = bottom.id;
    gull.assetId = QStringLiteral("SEA-1");
    gull.cropX = 1.5;   // limited to the image
    gull.cropWidth = 2;
    ComicBookExportElement thought = element("thought", Type::balloon, 3, 0.4, 0.05, 0.3, 0.3);
    thought.panelId = bottom.id;
    thought.shape = QStringLiteral("thought");
    // A quarter across and close under the upper edge, so this tail's point lies inside the
    // balloon's box.
    thought.tailX = 0.25;
    thought.tailY = 0.07;
    thought.text = QStringLiteral("If only…\nsomeday");
    thought.italic = true;
    thought.alignment = QStringLiteral("left");
    ComicBookExportElement whisper = element("whisper", Type::balloon, 4, 0.72, 0.05, 0.25, 0.3);
    whisper.panelId = bottom.id;
    whisper.shape = QStringLiteral("whisper");
    whisper.tailX = 0.1;
    // Beyond 1 the tail's point lies below the box, by a fifth of its height.
    whisper.tailY = 1.2;
    whisper.text = QStringLiteral("psst");
    whisper.fontSize = 11.25;
    ComicBookExportElement shout = element("shout", Type::balloon, 5, 0.05, 0.5, 0.35, 0.45);
    shout.panelId = bottom.id;
    shout.shape = QStringLiteral("shout");
    shout.text = QStringLiteral("STOP!");
    shout.bold = true;
    shout.fill = QStringLiteral("#FFF5A0");
    shout.outlineWidth = 2.25;
    ComicBookExportElement cloud = element("cloud", Type::balloon, 6, 0.45, 0.5, 0.25, 0.3);
    cloud.panelId = bottom.id;
    cloud.shape = QStringLiteral("cloud");   // no such shape: drawn as speech
    cloud.alignment = QStringLiteral("middle");   // no such alignment: centred
    cloud.text = QStringLiteral("Eh?");
    ComicBookExportElement boom = element("boom", Type::soundEffect, 7, 0.72, 0.55, 0.25, 0.3);
    boom.panelId = bottom.id;
    boom.text = QStringLiteral("KRAK");
    // Turns an element inside a panel that is itself upright; the top panel shows the other case,
    // a turned panel with upright contents.
    boom.rotationDegrees = 12;
    boom.color = QStringLiteral("#C0392B");
    boom.fontSize = 36;
    ComicBookExportElement spaces = element("spaces", Type::caption, 8, 0.05, 0.9, 0.5, 0.08);
    spaces.panelId = bottom.id;
    spaces.text = QStringLiteral("   ");
    // No panelId, so this caption and the note after it are placed on the page itself. They run
    // from 0.46 to 0.49, in the gap between the top panel, which ends at 0.45, and the bottom one,
    // which starts at 0.5.
    ComicBookExportElement caption = element("later", Type::caption, 9, 0.02, 0.46, 0.4, 0.03);
    caption.text = QStringLiteral("Later, at <the> pier");
    caption.fill = QStringLiteral("#FFFFFFCC");
    ComicBookExportElement note = element("note", Type::text, 10, 0.6, 0.46, 0.38, 0.03);
    note.text = QStringLiteral("\"Quoted\" & 'single'");
    note.alignment = QStringLiteral("justify");
    first.elements = {art, speech, gull, thought, whisper, shout, cloud, boom, spaces, caption, note};

    ComicBookExportPage second;
    second.id = QStringLiteral("p2");
    second.backgroundColor = QStringLiteral("white");
    // Two columns with equal margins: the left ends at 0.475 and the right starts at 0.525. The
    // right panel gets no element, so an empty panel is covered too.
    second.panels = {panel("left", 0, 0.05, 0.05, 0.425, 0.9), panel("right", 1, 0.525, 0.05, 0.425, 0.9)};
    ComicBookExportElement quiet = element("quiet", Type::artwork, 0, 0, 0, 1, 1);
    quiet.panelId = QStringLiteral("left");
    quiet.assetId = QStringLiteral("!!!");   // no alternative text: no description
    second.elements = {quiet};
    document.pages = {first, second};
    return document;
}

} // namespace brevadine::exporter::comic_epub_fixture
