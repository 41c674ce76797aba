// export/cover/cover_composition_preflight.h: the checks a print cover passes before it is printed.
// Every problem of the design is a coded finding, never an exception; findings of severity error
// block the writers. Callers select findings by code: the codes and messages are stable.
#pragma once

#include "common/json_text.h"
#include "export/cover/cover_enums.h"
#include "export/cover/cover_render_document.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace brevadine::exporter {

enum class PrintCoverIssueSeverity { error, warning };

template<> struct CoverEnumNames<PrintCoverIssueSeverity>
{
    static constexpr std::string_view type = "PrintCoverIssueSeverity";
    static constexpr std::array<std::string_view, 2> names{"error", "warning"};
};

struct CoverCompositionIssue
{
    QString code;
    PrintCoverIssueSeverity severity = PrintCoverIssueSeverity::error;
    QString message;
    QString ownerId;   // the id of the document checked
    std::optional<CoverSurface> surface;
    std::optional<QString> elementId;

    [[nodiscard]] bool isError() const { return severity == PrintCoverIssueSeverity::error; }
    // Every key always written, an absent surface or element as null.
    [[nodiscard]] common::Json toJson() const;

    friend bool operator==(const CoverCompositionIssue &, const CoverCompositionIssue &) = default;
};

class CoverCompositionPreflight
{
public:
    // In the order found; empty for a clean cover. Synchronous, and the decoding of the artwork is
    // its costly part: each asset is decoded once per run however often the design uses it, and
    // no more than one decoded picture is held at a time. Callers on the interface thread run it
    // on a worker.
    [[nodiscard]] static QList<CoverCompositionIssue> run(const CoverRenderDocument &document);

    // The findings of text on a spine too thin to carry it, alone: nothing is decoded, so a
    // designer can tell the author as they edit. The spine is measured as printed, not as drawn.
    [[nodiscard]] static QList<CoverCompositionIssue> textLeftOffSpine(const CoverRenderDocument &document);
    // The elements the writers leave out of the print: text on a spine too thin to carry it.
    [[nodiscard]] static QSet<QString> elementsLeftOff(const QList<CoverCompositionIssue> &issues);
    // `lead`, then each blocking finding's message on a line of its own, naming its surface.
    [[nodiscard]] static QString blockingText(const QString &lead, const QList<CoverCompositionIssue> &issues);
};

} // namespace brevadine::exporter
