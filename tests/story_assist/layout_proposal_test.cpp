// tests/story_assist/layout_proposal_test.cpp: value equality and hashing of the proposal.
#include "app/story_assist/layout_proposal.h"

#include <gtest/gtest.h>

#include <cmath>

namespace brevadine::app {
namespace {

// Checks that layout proposals behave as values, with equality that reaches into nested parts and
// hashes that agree with it. One helper builds a balloon element and the other wraps it in a
// proposal of one page and one panel, so a difference in the element has to show through panel,
// page and proposal.
ProposalElement balloon()
{
    ProposalElement element{.id = QStringLiteral("balloon-1-0-0"), .kind = QStringLiteral("balloon"), .frame = NormalizedRect(0.1, 0.1, 0.5, 0.2),
                            .sourceRef = ProposalSourceRef{QStringLiteral("dialogue"), QStringLiteral("Run!"), 1, 1},
                            .text = QStringLiteral("Run!")};
    element.properties.insert(QStringLiteral("speaker"), QStringLiteral("Hero"));
    return element;
}

LayoutProposal proposalWith(const ProposalElement &element)
{
    ProposalPanel panel{.id = QStringLiteral("panel-1-0"), .index = 0, .frame = NormalizedRect(0.03, 0.03, 0.94, 0.94), .elements = {element}};
    ProposalPage page{.number = 1, .kind = QStringLiteral("comic"), .panels = {panel}};
    return LayoutProposal{.pages = {page}, .revision = 1, .sourceDigest = QStringLiteral("d")};
}

TEST(LayoutProposalValue, PropertiesCompareAsMapsWhateverTheirInsertionOrder)
{
    ProposalElement a = balloon();
    ProposalElement b = balloon();
    QVariantMap nestedA{{QStringLiteral("x"), 1}, {QStringLiteral("y"), 2}};
    QVariantMap nestedB;
    // The keys go in as y then x, the reverse of nestedA. QVariantMap keeps its keys sorted, so
    // both maps must compare and hash alike.
    nestedB.insert(QStringLiteral("y"), 2);
    nestedB.insert(QStringLiteral("x"), 1);
    a.properties.insert(QStringLiteral("extra"), nestedA);
    b.properties.insert(QStringLiteral("extra"), nestedB);
    EXPECT_EQ(proposalWith(a), proposalWith(b));
    EXPECT_EQ(qHash(proposalWith(a)), qHash(proposalWith(b)));
    // Inserting under an existing key replaces its value, so the two proposals now differ only in
    // the speaker.
    b.properties.insert(QStringLiteral("speaker"), QStringLiteral("Villain"));
    EXPECT_NE(proposalWith(a), proposalWith(b));
}

TEST(LayoutProposalValue, WarningsMakePagesUnequalButDoNotEnterTheirHash)
{
    ProposalPage a{.number = 1, .kind = QStringLiteral("picture-book")};
    ProposalPage b = a;
    b.warnings.append(QStringLiteral("Dialogue by \"Fox\" on a picture-book page."));
    EXPECT_NE(a, b);
    // Unequal values may share a hash, but equal ones must not differ in theirs. A lookup by hash
    // therefore still needs the equality check to tell these pages apart.
    EXPECT_EQ(qHash(a), qHash(b));
}

TEST(LayoutProposalValue, EveryFieldCountsAndANanFrameEqualsNothing)
{
    const ProposalElement base = balloon();
    // Each copy is altered in one place only, so an inequality below can come from that field
    // alone.
    std::vector<ProposalElement> changed(7, base);
    changed[0].id = QStringLiteral("balloon-1-0-1");
    changed[1].frame = NormalizedRect(0.1, 0.1, 0.5, 0.21);
    changed[2].sourceRef->panel = std::nullopt;
    changed[3].text = std::nullopt;
    changed[4].placeholder = true;
    changed[5].assetId = QString();   // empty is not absent
    changed[6].delta = QString();
    for (const ProposalElement &other : changed)
        EXPECT_NE(other, base) << other.id.toStdString();
    ProposalElement nan = base;
    // NaN is unequal to itself, so a comparison that took a shortcut on identity would fail here.
    nan.frame = NormalizedRect(std::nan(""), 0.1, 0.5, 0.2);
    EXPECT_NE(nan, nan);
    EXPECT_EQ(base, balloon());
    EXPECT_EQ(qHash(base), qHash(balloon()));
    LayoutProposal revised = proposalWith(base);
    revised.revision = 2;
    EXPECT_NE(revised, proposalWith(base));
    EXPECT_EQ((PageSizeMetrics{1, 2, 3}), (PageSizeMetrics{1, 2, 3}));
    EXPECT_NE((PageSizeMetrics{1, 2, 3}), (PageSizeMetrics{1, 2, 4}));
}

} // namespace
} // namespace brevadine::app
