// app/story_assist/comic_suggestion.cpp: the comic half of the engine.
#include "app/story_assist/layout_suggestion_engine.h"

#include "app/fixed_layout/reading_order.h"
#include "comic_books/comic_panel_templates.h"

#include <QHash>

#include <algorithm>

namespace brevadine::app {
namespace {

using comic_books::ComicPanelTemplate;
using comic_books::ComicPanelTemplates;
using Beats = QList<StoryBeatInput>;

// Cuts the beats into pages in script order, comparing a beat only with the one directly before
// it. Page numbers 1, 1, 2 give two pages, 1, none, 2 give one, and 1, 2, 1 give three, because a
// number that comes back is not merged with its earlier page. No page in the result is empty, and
// no beats give no pages.
QList<Beats> comicPages(const Beats &beats)
{
    QList<Beats> pages;
    Beats open;
    for (const StoryBeatInput &beat : beats) {
        // Only a change between two numbered beats turns the page: unnumbered beats stay put.
        if (!open.isEmpty() && beat.span.page && open.last().span.page && *beat.span.page != *open.last().span.page)
            pages.append(std::exchange(open, {}));
        open.append(beat);
    }
    if (!open.isEmpty())
        pages.append(std::move(open));
    return pages;
}

// Groups one page's beats into panels. Unlike comicPages it remembers the last numbered panel
// across unnumbered beats: panels 1, none, 1, 2 give two groups, the first holding three beats.
QList<Beats> panelGroups(const Beats &beats)
{
    QList<Beats> groups;
    // Without a single panel number on the page there is nothing to group by, so each beat becomes
    // a panel of its own.
    if (std::none_of(beats.begin(), beats.end(), [](const StoryBeatInput &beat) { return beat.span.panel.has_value(); })) {
        for (const StoryBeatInput &beat : beats)
            groups.append(Beats{beat});
        return groups;
    }
    Beats open;
    std::optional<qint64> key;
    for (const StoryBeatInput &beat : beats) {
        // The key starts out unset, so the first numbered beat also closes the group before it:
        // none, 1, none, 2 gives three groups, with the leading unnumbered beat alone in the
        // first.
        if (beat.span.panel && beat.span.panel != key) {
            if (!open.isEmpty())
                groups.append(std::exchange(open, {}));
            key = beat.span.panel;
        }
        open.append(beat);
    }
    if (!open.isEmpty())
        groups.append(std::move(open));
    return groups;
}

// The caller has already cut the groups to kMaxComicPanels, so the default covers five and six
// panels. With five, comicPage stops at the last group and a frame left over makes no panel.
ComicPanelTemplate templateFor(qsizetype panels)
{
    switch (panels) {
    case 1: return ComicPanelTemplate::single;
    case 2: return ComicPanelTemplate::verticalHalves;
    case 3: return ComicPanelTemplate::horizontalThirds;
    case 4: return ComicPanelTemplate::fourGrid;
    default: return ComicPanelTemplate::sixGrid;
    }
}

// Three slots stacked from the top of the panel, inset 6 % from its left and top edges; the
// fourth element takes the first slot again.
NormalizedRect elementFrame(const NormalizedRect &panel, int n)
{
    // The slots share the 88 % of the height left between two 6 % insets. For a panel 0.6 high a
    // slot is 0.176 high, and the three start 0.036, 0.212 and 0.388 below the panel's top.
    const double h = panel.height() * 0.88 / 3;
    return NormalizedRect(panel.x() + 0.06 * panel.width(), panel.y() + 0.06 * panel.height() + double(n % 3) * h, 0.88 * panel.width(),
                          std::clamp(h, 0.01, 1.0))
        .clamp();
}

// Builds one panel from its beats: notes are collected on the artwork, dialogue becomes balloons
// and any other kind becomes captions. The result lists the artwork first, then the lettering as
// sorted.
ProposalPanel comicPanel(int pageNumber, int index, const NormalizedRect &frame, const Beats &beats, ReadingDirection direction)
{
    QStringList notes;
    QList<ProposalElement> lettering;
    for (const StoryBeatInput &beat : beats) {
        if (beat.kind == u"illustration_note") {
            notes.append(beat.body.trimmed());
            continue;
        }
        // Counts only the lettering made so far, so notes use up neither a slot nor an id. The
        // number also keeps ids unique within the panel, which the lookup by id below relies on.
        const int n = int(lettering.size());
        const bool balloon = beat.kind == u"dialogue";
        ProposalElement element{.id = QStringLiteral("%1-%2-%3-%4")
                                          .arg(balloon ? QStringLiteral("balloon") : QStringLiteral("caption"))
                                          .arg(pageNumber)
                                          .arg(index)
                                          .arg(n),
                                .kind = balloon ? QStringLiteral("balloon") : QStringLiteral("caption"),
                                .frame = elementFrame(frame, n),
                                .sourceRef = sourceRefOf(beat),
                                .text = beat.body.trimmed()};
        if (balloon && beat.speaker)
            element.properties.insert(QStringLiteral("speaker"), *beat.speaker);
        lettering.append(std::move(element));
    }
    // Rows top to bottom, then along the reading direction; the comparator is not transitive, so
    // the order comes from the insertion sort that is defined for any comparator.
    QList<ReadingOrderItem> items;
    // The sort sees only ids and positions; this maps each sorted id back to its full element in
    // the lettering list.
    QHash<QString, qsizetype> byId;
    for (const ProposalElement &element : lettering) {
        byId.insert(element.id, items.size());
        items.append(ReadingOrderItem{element.id, element.frame.x(), element.frame.y()});
    }
    const QList<ReadingOrderItem> ordered = sortReadingOrder(items, direction);

    ProposalElement artwork{.id = QStringLiteral("art-%1-%2").arg(pageNumber).arg(index),
                            .kind = QStringLiteral("artwork"),
                            .frame = frame,
                            .placeholder = true,
                            .assetId = QString()};
    // Several notes become one text joined by spaces; a panel without notes gets no "note"
    // property at all.
    if (!notes.isEmpty())
        artwork.properties.insert(QStringLiteral("note"), notes.join(u' '));
    ProposalPanel panel{.id = QStringLiteral("panel-%1-%2").arg(pageNumber).arg(index), .index = index, .frame = frame};
    // The order of this list matters later: StoryAssistAccept::comicSpreads numbers sortOrder and
    // readingOrder along it, so the artwork comes before its balloons and captions.
    panel.elements.append(std::move(artwork));
    for (const ReadingOrderItem &item : ordered)
        panel.elements.append(lettering[byId.value(item.id)]);
    return panel;
}

ProposalPage comicPage(int number, const Beats &beats, ReadingDirection direction, QList<QString> &warnings)
{
    QList<Beats> groups = panelGroups(beats);
    const int most = LayoutSuggestionEngine::kMaxComicPanels;
    // With eight groups, the seventh and eighth are appended to the sixth, and then the list is
    // cut to six. The warning is built first because it reports the count before the merge, and
    // the cut comes last because it drops the extra groups.
    if (groups.size() > most) {
        warnings.append(QStringLiteral("Page %1 has %2 panels; only %3 fit on a comic page. Extra panels were merged into the last panel.")
                            .arg(number)
                            .arg(groups.size())
                            .arg(most));
        for (qsizetype g = most; g < groups.size(); ++g)
            groups[most - 1].append(groups[g]);
        groups.resize(most);
    }
    // The template is chosen from the count after merging. Groups and frames are then paired by
    // index, and the loop stops at the shorter list.
    const QList<comic_books::ComicPanelData> frames = ComicPanelTemplates::create(templateFor(groups.size()), direction);
    ProposalPage page{.number = number, .kind = QStringLiteral("comic")};
    for (qsizetype i = 0; i < groups.size() && i < frames.size(); ++i) {
        ProposalPanel panel = comicPanel(number, int(i), frames[i].frame, groups[i], direction);
        // The page also lists each panel's artwork as an element of its own, with an id derived
        // from the panel's. comicSpreads reads only the panels, so these entries do not become
        // records. The panel's id and frame must be read before the panel is moved into the page.
        page.elements.append(ProposalElement{.id = panel.id + QStringLiteral("-art"),
                                             .kind = QStringLiteral("artwork"),
                                             .frame = panel.frame,
                                             .placeholder = true,
                                             .assetId = QString()});
        page.panels.append(std::move(panel));
    }
    return page;
}

} // namespace

LayoutProposal LayoutSuggestionEngine::suggestForComic(const QList<StoryBeatInput> &beats, const PageSizeMetrics &,
                                                       const QString &readingDirection)
{
    const ReadingDirection direction = readingDirection == u"rightToLeft" ? ReadingDirection::rightToLeft : ReadingDirection::leftToRight;
    LayoutProposal proposal;
    const QList<Beats> pages = comicPages(beats);
    // Pages are numbered by position, not by the script: script pages 3 and 7 become 1 and 2,
    // while the script's own number stays in the sourceRef of the lettering. Merge warnings land
    // on the proposal, not on the page.
    for (qsizetype p = 0; p < pages.size(); ++p)
        proposal.pages.append(comicPage(int(p) + 1, pages[p], direction, proposal.warnings));
    return proposal;
}

} // namespace brevadine::app
