// app/screenplay/screenplay_statistics.h: the counts of a script as it stands on screen, and the
// goals panel that shows them under the document's progress card.
#pragma once

#include "app/providers/providers.h"
#include "app/writing_panels/creative_progress_card.h"
#include "export/screenplay/script_model.h"

#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace brevadine::app {

struct ScreenplayStatistics
{
    int scenes = 0;
    int characters = 0;       // distinct cues, trimmed and in capitals
    int dialogueBlocks = 0;   // dialogue and parentheticals
    int words = 0;
    int estimatedPages = 0;   // 250 words a page, rounded up

    friend bool operator==(const ScreenplayStatistics &, const ScreenplayStatistics &) = default;
};

[[nodiscard]] ScreenplayStatistics calculateScreenplayStatistics(const screenplay::ScriptDocument &document);

// The five figures in a wrapping row: scenes, characters, dialogue, pages, words.
class ScreenplayStatisticsBar : public QWidget
{
    Q_OBJECT
public:
    explicit ScreenplayStatisticsBar(QWidget *parent = nullptr);
    void setDocument(const screenplay::ScriptDocument &document);
    [[nodiscard]] QStringList figures() const;   // as shown, "3 Scenes"

private:
    QList<QLabel *> m_metrics;
};

// The progress card (once the server's snapshot is in) over the statistics bar.
class GoalsAndInsightsPanel : public QWidget
{
    Q_OBJECT
public:
    GoalsAndInsightsPanel(ProviderContainer &container, protocol::Uuid documentId, QWidget *parent = nullptr);
    void setDocument(const screenplay::ScriptDocument &document) { m_bar->setDocument(document); }
    [[nodiscard]] ScreenplayStatisticsBar *bar() const { return m_bar; }
    [[nodiscard]] CreativeProgressCard *card() const { return m_card; }

private:
    ProviderContainer &m_container;
    protocol::Uuid m_documentId;
    QVBoxLayout *m_column;
    CreativeProgressCard *m_card = nullptr;
    ScreenplayStatisticsBar *m_bar;
    Subscription m_progressWatch;
};

} // namespace brevadine::app
