// app/screenplay/screenplay_statistics.cpp
#include "app/screenplay/screenplay_statistics.h"

#include "app/components/flow_layout.h"
#include "app/screenplay/screenplay_inks.h"
#include "app/state/creative_state.h"
#include "app/theme/brevadine_colors.h"

#include <QLabel>
#include <QRegularExpression>
#include <QSet>
#include <QVBoxLayout>

namespace brevadine::app {

using screenplay::ScriptElementType;

// Counts the scenes, speaking characters, dialogue blocks and words of a script and shows them in
// a row of labels, with an optional progress card above. The counting is a pure function of the
// document it is given. The bar runs it again at each setDocument() and writes the results into
// labels made once in its constructor. The panel passes the document on to the bar, while the card
// follows a separate watch on the document's progress, so the two update independently.
ScreenplayStatistics calculateScreenplayStatistics(const screenplay::ScriptDocument &document)
{
    // Static, so the pattern is built at the first call and reused. The text is trimmed before the
    // split, so no empty part is counted at either end.
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    ScreenplayStatistics counts;
    QSet<QString> names;
    for (const screenplay::ScriptBlock &block : document.blocks) {
        const QString trimmed = block.text.trimmed();
        // Splitting an empty string gives one empty part, which would count as a word. "  INT.
        // HOUSE " is trimmed and splits into 2 words. Words are counted for a block of any type,
        // before the type is looked at.
        if (!trimmed.isEmpty())
            counts.words += int(trimmed.split(blanks).size());
        // Acts and scenes count as scenes just like scene headings: an act block followed by a
        // scene heading adds 2.
        switch (block.type) {
        case ScriptElementType::sceneHeading:
        case ScriptElementType::act:
        case ScriptElementType::scene:
            ++counts.scenes;
            break;
        case ScriptElementType::dialogue:
        case ScriptElementType::parenthetical:
            ++counts.dialogueBlocks;
            break;
        // "Anna" and "ANNA " both become "ANNA" and count as one character; a blank cue counts as
        // none.
        case ScriptElementType::character:
            if (!trimmed.isEmpty())
                names.insert(trimmed.toUpper());
            break;
        default:
            break;
        }
    }
    counts.characters = int(names.size());
    // Integer division rounded up: 0 words give 0 pages, 1 to 250 give 1, and 251 gives (251 +
    // 249) / 250 = 2.
    counts.estimatedPages = (counts.words + 249) / 250;
    return counts;
}

ScreenplayStatisticsBar::ScreenplayStatisticsBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("screenplayStatisticsBar"));
    auto *flow = new FlowLayout(12, this);
    // The number of labels has to match the entries of shown[] in setDocument(), which fills them
    // by index.
    for (int n = 0; n < 5; ++n) {
        auto *metric = new QLabel(this);
        metric->setTextFormat(Qt::RichText);
        flow->addWidget(metric);
        m_metrics.push_back(metric);
    }
}

void ScreenplayStatisticsBar::setDocument(const screenplay::ScriptDocument &document)
{
    const ScreenplayStatistics counts = calculateScreenplayStatistics(document);
    const std::pair<QString, int> shown[] = {{tr("Scenes"), counts.scenes},
                                             {tr("Characters"), counts.characters},
                                             {tr("Dialogue"), counts.dialogueBlocks},
                                             {tr("Est. pages"), counts.estimatedPages},
                                             {tr("Words"), counts.words}};
    for (int n = 0; n < 5; ++n) {
        // The labels are rich text, so the translated name is escaped before it goes into the
        // markup.
        m_metrics[n]->setText(QStringLiteral("<b>%1 </b>%2").arg(shown[n].second).arg(shown[n].first.toHtmlEscaped()));
        // The plain form is kept beside the markup, so figures() can return "3 Scenes" without
        // taking tags apart.
        m_metrics[n]->setProperty("figure", QString::number(shown[n].second) + u' ' + shown[n].first);
    }
}

QStringList ScreenplayStatisticsBar::figures() const
{
    QStringList out;
    for (const QLabel *metric : m_metrics)
        out.push_back(metric->property("figure").toString());
    return out;
}

GoalsAndInsightsPanel::GoalsAndInsightsPanel(ProviderContainer &container, protocol::Uuid documentId, QWidget *parent)
    : QWidget(parent), m_container(container), m_documentId(documentId)
{
    setObjectName(QStringLiteral("goalsAndInsightsPanel"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(12, 12, 12, 12);
    m_column->setSpacing(12);
    m_bar = new ScreenplayStatisticsBar(this);
    // The panel's dark ground, not the light theme's, which wrote the figures at 1.3:1.
    inkLabels(*m_bar, ScreenplayInks::of(container.read(brevadineColorsProvider)).text);
    m_column->addWidget(m_bar);
    m_column->addStretch(1);
    const CreativeProgressTarget target{protocol::CreativeDocumentType::screenplay, documentId};
    m_progressWatch = container.listen(
        creativeProgressProvider(target),
        [this, target](const auto *, const AsyncValue<protocol::CreativeProgressSnapshot> &value) {
            const protocol::CreativeProgressSnapshot *snapshot = value.valueOrNull();
            if (!snapshot || value.hasError())
                return;   // the bar alone while it loads or when it cannot be read
            // A later snapshot updates the card that is there; a load or error after the first one
            // returned above and leaves the card as it was.
            if (m_card) {
                m_card->setSnapshot(*snapshot);
                return;
            }
            ProviderContainer *store = &m_container;
            // The card passes words, units, kind, while updateTargets() takes kind, units, words.
            // Both targets have the same type, so swapping them would still compile.
            SaveCreativeTargets save = [store, target](std::optional<qint64> words, std::optional<qint64> units,
                                                       protocol::CreativeUnitKind kind) -> QCoro::Task<> {
                co_await CreativeProgressActions::updateTargets(*store, target, kind, units, words);
            };
            m_card = new CreativeProgressCard(m_container, *snapshot, std::move(save), this);
            m_card->setObjectName(QStringLiteral("screenplay-creative-progress"));
            // The bar was added first, so index 0 puts the card above it however late the snapshot
            // comes.
            m_column->insertWidget(0, m_card);
        },
        true);
}

} // namespace brevadine::app

#include "moc_screenplay_statistics.cpp"
