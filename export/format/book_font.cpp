// export/format/book_font.cpp
#include "export/format/book_font.h"

#include <algorithm>
#include <vector>

namespace brevadine::exporter {
namespace {

// Builds the fixed table of book font families and finds one by its key. makeLibrary composes the
// entries with fourFaces, which derives four file names from one prefix, and corrects families
// with fewer faces through withBoldItalic or oneFace. FontLibrary::all keeps the finished table
// until the program exits, so the span it returns and the references byKey hands out stay valid
// without copying.
BookFont fourFaces(const char *key, const char *label, const char *filePrefix, const char *family,
                   const char *cssStack, const char *docxFont)
{
    const QString prefix = QString::fromLatin1(filePrefix);
    // The values fill BookFont in the order its fields are declared. All are QStrings, so two
    // swapped entries would still compile. The prefix "Lora" gives Lora-Regular.ttf,
    // Lora-Bold.ttf, Lora-Italic.ttf and Lora-BoldItalic.ttf.
    return {QString::fromLatin1(key), QString::fromLatin1(label), prefix + QLatin1String("-Regular.ttf"), prefix + QLatin1String("-Bold.ttf"),
            prefix + QLatin1String("-Italic.ttf"), prefix + QLatin1String("-BoldItalic.ttf"), QString::fromLatin1(family),
            QString::fromLatin1(cssStack), QString::fromLatin1(docxFont)};
}

// Families without a bold italic face set their italic in its place; one-face families use it
// for all four.
BookFont withBoldItalic(BookFont font, const QString &file)
{
    // Replaces the name fourFaces derived: Cardo-BoldItalic.ttf becomes Cardo-Italic.ttf.
    font.boldItalicFile = file;
    return font;
}

BookFont oneFace(BookFont font)
{
    // The chain assigns from right to left, so all three names end equal to regularFile, such as
    // Benne-Regular.ttf.
    font.boldFile = font.italicFile = font.boldItalicFile = font.regularFile;
    return font;
}

std::vector<BookFont> makeLibrary()
{
    // A raw string, because the CSS needs the double quotes around a family name that contains
    // spaces.
    const char *timesSerif = R"(Georgia, "Times New Roman", serif)";
    const char *georgiaSerif = "Georgia, serif";
    const char *helvetica = "Helvetica, Arial, sans-serif";
    // The first entry is the default that byKey falls back on, so moving another to the front
    // changes the font of books with no key or an unknown one. Keys should stay unique, as the
    // search stops at the first match.
    return {
        fourFaces("liberationSerif", "Serif (Times-like)", "LiberationSerif", "Liberation Serif", timesSerif, "Times New Roman"),
        fourFaces("ebGaramond", "EB Garamond", "EBGaramond", "EB Garamond", timesSerif, "Garamond"),
        fourFaces("lora", "Lora", "Lora", "Lora", georgiaSerif, "Georgia"),
        withBoldItalic(fourFaces("cardo", "Cardo", "Cardo", "Cardo", timesSerif, "Garamond"), QStringLiteral("Cardo-Italic.ttf")),
        fourFaces("crimsonPro", "Crimson Pro", "CrimsonPro", "Crimson Pro", timesSerif, "Garamond"),
        fourFaces("libreBaskerville", "Libre Baskerville", "LibreBaskerville", "Libre Baskerville",
                  "Baskerville, Georgia, serif", "Georgia"),
        withBoldItalic(fourFaces("libreCaslon", "Libre Caslon", "LibreCaslonText", "Libre Caslon Text", timesSerif, "Georgia"),
                       QStringLiteral("LibreCaslonText-Italic.ttf")),
        fourFaces("spectral", "Spectral", "Spectral", "Spectral", georgiaSerif, "Georgia"),
        oneFace(fourFaces("benne", "Benne", "Benne", "Benne", georgiaSerif, "Georgia")),
        oneFace(fourFaces("youngSerif", "Young Serif", "YoungSerif", "Young Serif", georgiaSerif, "Georgia")),
        fourFaces("liberationSans", "Sans-serif (Helvetica-like)", "LiberationSans", "Liberation Sans", helvetica, "Arial"),
        fourFaces("openSans", "Open Sans", "OpenSans", "Open Sans", helvetica, "Arial"),
        fourFaces("ptSans", "PT Sans", "PTSans", "PT Sans", helvetica, "Arial"),
        fourFaces("rosario", "Rosario", "Rosario", "Rosario", helvetica, "Arial"),
        fourFaces("sourceSans", "Source Sans 3", "SourceSans3", "Source Sans 3", helvetica, "Arial"),
        fourFaces("liberationMono", "Monospace (Courier-like)", "LiberationMono", "Liberation Mono",
                  R"("Courier New", monospace)", "Courier New"),
        fourFaces("openDyslexic", "OpenDyslexic (accessible)", "OpenDyslexic", "OpenDyslexic",
                  R"("Comic Sans MS", sans-serif)", "Comic Sans MS"),
    };
}

} // namespace

std::span<const BookFont> FontLibrary::all()
{
    // The language makes this initialisation happen once even when several threads call first at
    // the same time.
    static const std::vector<BookFont> library = makeLibrary();   // constant: built once, never changed
    return library;
}

const BookFont &FontLibrary::byKey(const std::optional<QString> &key)
{
    const std::span<const BookFont> fonts = all();
    if (!key)
        return fonts.front();
    const auto it = std::ranges::find(fonts, *key, &BookFont::key);
    // An unknown key is not an error: "Lora" does not match "lora" and gives the first font.
    return it == fonts.end() ? fonts.front() : *it;
}

} // namespace brevadine::exporter
