// app/tools/ai_editor_screen.h: the AI Editor: the author pastes an excerpt, picks focus areas and
// an optional genre, and gets the on-device style report and an AI review of concrete
// replacements, applied to the excerpt one by one or all at once. The review runs on the server,
// or on the author's own model server when the server cannot reach it. Everything lives in the
// screen: going back discards it, and a review that arrives after that changes nothing.
#pragma once

#include "app/providers/provider_container.h"
#include "app/writing_aids/editor_review.h"
#include "app/writing_aids/text_stats.h"
#include "protocol/records_enums.h"

#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTextEdit;
class QToolButton;
class QVBoxLayout;

namespace brevadine::app {

class ProgressRing;
class SuggestionCard;
class ToolPlatformDropdown;

class AiEditorScreen : public QWidget
{
    Q_OBJECT
public:
    // The focus labels, in display order; they reach the AI exactly as shown.
    static const QStringList &focusLabels();

    AiEditorScreen(ProviderContainer &container, std::function<void()> back, QWidget *parent = nullptr);

    // What the author sees and drives.
    [[nodiscard]] QTextEdit *excerptField() const { return m_excerpt; }
    [[nodiscard]] QLineEdit *genreField() const { return m_genre; }
    [[nodiscard]] QPushButton *analyzeButton() const { return m_analyze; }
    [[nodiscard]] QPushButton *styleCheckButton() const { return m_styleCheck; }
    [[nodiscard]] QToolButton *backButton() const { return m_back; }
    [[nodiscard]] QPushButton *focusChip(const QString &label) const;
    [[nodiscard]] ToolPlatformDropdown *platformChoice() const { return m_platform; }
    [[nodiscard]] QStringList focusAreas() const { return m_focusAreas; }
    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] bool isInputShown() const { return m_inputShown; }
    [[nodiscard]] bool isNarrow() const { return m_narrow; }
    [[nodiscard]] const std::optional<QString> &errorText() const { return m_error; }
    [[nodiscard]] const std::optional<QString> &summary() const { return m_summary; }
    [[nodiscard]] const std::optional<TextStats> &stats() const { return m_stats; }
    [[nodiscard]] const std::vector<Suggestion> &suggestions() const { return m_suggestions; }
    [[nodiscard]] const std::optional<QString> &typeFilter() const { return m_typeFilter; }
    [[nodiscard]] std::vector<SuggestionCard *> visibleCards() const;

    // "{n} words" of the excerpt, split at white space; 0 for a blank text.
    [[nodiscard]] static qsizetype excerptWordCount(const QString &excerpt);
    // The style report's one line under the results' title.
    [[nodiscard]] static QString statsSubtitle(const std::optional<TextStats> &stats);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildInputPane();
    QWidget *buildOutputPages();
    void buildResults();
    void buildFilterChips();
    void refreshInput();
    void refreshOutput();
    void layOut();
    void setFilter(std::optional<QString> type);

    QCoro::Task<> analyze();
    void quickStyleCheck();
    void applySuggestion(size_t index);
    void applyAll();
    // Replaces the first occurrence in the excerpt, as one step of its undo; false when absent.
    bool replaceFirst(const QString &original, const QString &suggested);
    // Starts a run or a check: earlier results go, the figures of the excerpt come.
    void beginResults(const QString &excerpt);

    ProviderContainer &m_container;
    std::function<void()> m_onBack;
    QStringList m_focusAreas;
    bool m_inputShown = true;
    bool m_loading = false;
    bool m_narrow = false;
    std::optional<QString> m_error;
    std::optional<QString> m_summary;
    std::vector<Suggestion> m_suggestions;
    std::optional<QString> m_typeFilter;
    std::optional<TextStats> m_stats;
    std::optional<protocol::AiPlatform> m_runPlatform;   // of the run under way

    QWidget *m_inputPane = nullptr;
    QWidget *m_divider = nullptr;
    QStackedWidget *m_output = nullptr;
    QToolButton *m_back = nullptr;
    QLabel *m_wordCount = nullptr;
    QPushButton *m_viewResults = nullptr;
    QTextEdit *m_excerpt = nullptr;
    QLineEdit *m_genre = nullptr;
    std::vector<QPushButton *> m_focusChips;
    ToolPlatformDropdown *m_platform = nullptr;
    QPushButton *m_styleCheck = nullptr;
    QPushButton *m_analyze = nullptr;
    ProgressRing *m_analyzeSpinner = nullptr;
    QLabel *m_waiting = nullptr;
    QLabel *m_errorLabel = nullptr;
    QToolButton *m_errorEditText = nullptr;
    QLabel *m_emptyHint = nullptr;
    QWidget *m_resultsPage = nullptr;
    QToolButton *m_editText = nullptr;
    QLabel *m_resultsTitle = nullptr;
    QLabel *m_resultsSubtitle = nullptr;
    QPushButton *m_applyAll = nullptr;
    QScrollArea *m_chipScroll = nullptr;
    QScrollArea *m_list = nullptr;
    QLabel *m_noneForFilter = nullptr;
    std::vector<SuggestionCard *> m_cards;   // one per suggestion, in list order
};

} // namespace brevadine::app
