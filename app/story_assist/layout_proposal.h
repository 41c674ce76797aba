// app/story_assist/layout_proposal.h: the pages, comic panels and elements story assist proposes,
// in page-relative geometry, each element traced back to the beat it came from. Values only:
// nothing here is stored or sent.
#pragma once

#include "app/fixed_layout/normalized_rect.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace brevadine::app {

// The trim page in points and its safe margin, as the studios hand them in.
struct PageSizeMetrics
{
    double width = 0;
    double height = 0;
    double safeMargin = 0;

    // The area inside the margin; the margin never takes more than 49 % of a side.
    [[nodiscard]] NormalizedRect safeArea() const;
    friend bool operator==(const PageSizeMetrics &, const PageSizeMetrics &) = default;
};
size_t qHash(const PageSizeMetrics &metrics, size_t seed = 0);

struct ProposalSourceRef
{
    QString beatKind;
    QString body;
    std::optional<qint64> page;
    std::optional<qint64> panel;
    friend bool operator==(const ProposalSourceRef &, const ProposalSourceRef &) = default;
};
size_t qHash(const ProposalSourceRef &ref, size_t seed = 0);

struct ProposalElement
{
    QString id;
    QString kind;   // "artwork", "balloon", "caption" (comic); "image", "text" (picture book)
    NormalizedRect frame{0, 0, 0, 0};
    std::optional<ProposalSourceRef> sourceRef;   // absent on comic artwork
    std::optional<QString> delta;                 // picture-book text: a Delta's JSON text
    std::optional<QString> text;                  // comic balloons and captions
    bool placeholder = false;
    std::optional<QString> assetId;
    QVariantMap properties;                       // "speaker", "note"

    friend bool operator==(const ProposalElement &a, const ProposalElement &b);
};
size_t qHash(const ProposalElement &element, size_t seed = 0);

struct ProposalPanel
{
    QString id;
    int index = 0;
    NormalizedRect frame{0, 0, 0, 0};
    QList<ProposalElement> elements;   // the artwork first, then balloons and captions in reading order
    friend bool operator==(const ProposalPanel &a, const ProposalPanel &b);
};
size_t qHash(const ProposalPanel &panel, size_t seed = 0);

struct ProposalPage
{
    int number = 0;   // from 1
    QString kind;     // "comic" or "picture-book"
    QList<ProposalElement> elements;
    QList<ProposalPanel> panels;
    QList<QString> warnings;
    friend bool operator==(const ProposalPage &a, const ProposalPage &b);
};
size_t qHash(const ProposalPage &page, size_t seed = 0);   // warnings do not enter it

struct LayoutProposal
{
    QList<ProposalPage> pages;
    int revision = 1;
    std::optional<QString> sourceDigest;
    QList<QString> warnings;
    friend bool operator==(const LayoutProposal &a, const LayoutProposal &b);
};
size_t qHash(const LayoutProposal &proposal, size_t seed = 0);

} // namespace brevadine::app
