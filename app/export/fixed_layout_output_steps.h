// app/export/fixed_layout_output_steps.h: the steps the outputs of the comic and picture studios
// share: the pending changes saved first, the print-cover PDF made from the book's stored cover,
// and what an output throws turned into the studio's message, prefixed by format and mode.
#pragma once

#include "export/cover/cover_composition_preflight.h"
#include "protocol/definitions/illustration.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <concepts>
#include <functional>
#include <optional>
#include <type_traits>

namespace brevadine::app {

class ProviderContainer;

// Thrown by an output when its studio went while it waited: the output ends quietly.
struct FixedLayoutStudioGone
{
};

// A studio's output format: both studios name the print PDF, the EPUB and the print cover alike.
template <typename Format>
concept FixedLayoutFormat = std::is_enum_v<Format> && requires {
    Format::pdf;
    Format::epub;
    Format::printCoverPdf;
};

enum class FixedLayoutOutputKind { pdf, epub, printCover };

template <FixedLayoutFormat Format>
[[nodiscard]] constexpr FixedLayoutOutputKind fixedLayoutOutputKind(Format format)
{
    if (format == Format::pdf)
        return FixedLayoutOutputKind::pdf;
    return format == Format::epub ? FixedLayoutOutputKind::epub : FixedLayoutOutputKind::printCover;
}

// "Export failed: ", "EPUB preview failed: "...
[[nodiscard]] QString fixedLayoutFailurePrefix(FixedLayoutOutputKind kind, bool allowExport);

// What the save before an output asks of its studio. After every wait shown() is asked before
// anything else: the studio may have gone meanwhile.
struct FixedLayoutPendingSave
{
    std::function<bool()> shown;
    std::function<bool()> dirty;
    std::function<QCoro::Task<>()> landing;   // waits for a save already under way, if any
    std::function<bool()> canSave;            // a new save may start now
    std::function<QCoro::Task<>()> save;
    std::function<void(const QString &)> notSaved;   // the reason, unless the save's own failure shows already
};

// True when nothing is left unsaved; false when the changes could not be saved (the studio
// then says why) or when the studio went.
QCoro::Task<bool> saveBeforeFixedLayoutOutput(FixedLayoutPendingSave studio);

// Awaits the output: its failure text with the prefix, none when it ran through or ended because
// its studio went.
QCoro::Task<std::optional<QString>> fixedLayoutOutputFailure(FixedLayoutOutputKind kind, bool allowExport, QCoro::Task<> output);

template <FixedLayoutFormat Format>
QCoro::Task<std::optional<QString>> fixedLayoutOutputFailure(Format format, bool allowExport, QCoro::Task<> output)
{
    return fixedLayoutOutputFailure(fixedLayoutOutputKind(format), allowExport, std::move(output));
}

// What a book's print-cover output asks of its studio.
struct FixedLayoutPrintCoverSteps
{
    std::optional<QString> printCoverJson;   // the stored cover
    QList<protocol::IllustrationAsset> assets;
    QString fileBase;                        // the suggested file name's stem
    QPointer<QWidget> host;                  // what the preview and the save question open over
    bool allowExport = false;
    std::function<void()> ensureShown;       // throws FixedLayoutStudioGone once the studio went
    // The cover over the book as it stands once its pictures are in; none when it cannot be read.
    std::function<std::optional<exporter::CoverRenderDocument>(const QHash<QString, QByteArray> &)> render;
    std::function<QCoro::Task<bool>(QList<exporter::CoverCompositionIssue>)> confirm;   // the findings: go on?
};

// The pictures the stored cover uses fetched, the cover checked, made and previewed, and in
// export mode saved where the author chooses: true once saved. StateError when the stored cover
// cannot be read.
QCoro::Task<bool> outputFixedLayoutPrintCover(ProviderContainer &container, FixedLayoutPrintCoverSteps steps);

} // namespace brevadine::app
