// tests/export/screenplay/text_slab_test.cpp: texts cut from a shared slab behave as texts of their
// own: each reads as its bytes and ends in a zero, a change to one leaves its neighbours as they
// were, whether the slab and the others are still there or gone, and a text outlives its slab.
#include "export/screenplay/text_slab.h"

#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

#include <QList>

#include <functional>
#include <optional>

namespace brevadine::screenplay {
namespace {

TEST(TextSlab, EachTextReadsAsItsBytesAndEndsInAZero)
{
    TextSlab slab;
    struct Case
    {
        std::string_view latin1;
        QString expected;
    };
    const Case cases[] = {
        {"7", QStringLiteral("7")},
        {"", QString()},
        {"4194303", QStringLiteral("4194303")},
        {"caf\xe9", QString::fromLatin1("caf\xe9")},   // a byte past ASCII is its Latin-1 letter
        {std::string_view("0123456789012345678901234567890123456789012345678901234567890123456789"),
         QStringLiteral("0123456789012345678901234567890123456789012345678901234567890123456789")},   // past the longest cut
    };
    QList<QString> texts;
    for (const Case &each : cases)
        texts.push_back(slab.cut(each.latin1));
    for (qsizetype i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(cases[i].expected.toStdString());
        EXPECT_EQ(texts[i], cases[i].expected);
        EXPECT_EQ(texts[i].isNull(), cases[i].expected.isNull());
        EXPECT_EQ(texts[i].utf16()[texts[i].size()], u'\0');
    }
}

// A change to one text while the slab or its neighbours still hold the block, and once they are gone.
TEST(TextSlab, AChangeToOneTextLeavesTheOthersAsTheyWere)
{
    struct Change
    {
        const char *name;
        std::function<void(QString &)> apply;
        QString expected;
    };
    const Change changes[] = {
        {"append", [](QString &text) { text += QStringLiteral("-2"); }, QStringLiteral("12-2")},
        {"append past the block", [](QString &text) { text += QString(3000, u'x'); }, QStringLiteral("12") + QString(3000, u'x')},
        {"write in place", [](QString &text) { text[0] = u'9'; }, QStringLiteral("92")},
        {"insert before", [](QString &text) { text.prepend(u'#'); }, QStringLiteral("#12")},
        {"grow", [](QString &text) { text.resize(5, u'0'); }, QStringLiteral("12000")},
        {"reserve then squeeze", [](QString &text) { text.reserve(4000); text.squeeze(); }, QStringLiteral("12")},
        {"clear", [](QString &text) { text.clear(); }, QString()},
    };
    for (const Change &change : changes)
        for (const bool othersKept : {true, false}) {
            SCOPED_TRACE(std::string(change.name) + (othersKept ? ", others kept" : ", others gone"));
            std::optional<TextSlab> slab(std::in_place);
            QString before = slab->cut("11");
            QString text = slab->cut("12");
            QString after = slab->cut("13");
            if (!othersKept) {
                slab.reset();
                before.clear();
                after.clear();
            }
            change.apply(text);
            EXPECT_EQ(text, change.expected);
            EXPECT_EQ(text.utf16()[text.size()], u'\0');
            if (othersKept) {
                EXPECT_EQ(before, QStringLiteral("11"));
                EXPECT_EQ(after, QStringLiteral("13"));
                EXPECT_EQ(slab->cut("14"), QStringLiteral("14"));   // the slab goes on after the text it held changed
            }
        }
}

TEST(TextSlab, TextsOverManyBlocksOutliveTheSlab)
{
    QList<QString> texts;
    {
        TextSlab slab;
        for (int i = 0; i < 20'000; ++i)
            texts.push_back(slab.cut(std::to_string(i)));
    }
    for (int i = 0; i < 20'000; ++i)
        ASSERT_EQ(texts[i], QString::number(i)) << i;
    QList<QString> copies = texts;   // shared copies of shared texts, then each changed
    for (QString &copy : copies)
        copy += u'.';
    for (int i = 0; i < 20'000; i += 997) {
        EXPECT_EQ(texts[i], QString::number(i));
        EXPECT_EQ(copies[i], QString::number(i) + u'.');
    }
}

} // namespace
} // namespace brevadine::screenplay
