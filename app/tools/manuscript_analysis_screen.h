// app/tools/manuscript_analysis_screen.h: the manuscript analysis: the author picks a book of the
// current project and the server has the AI platform chosen for the AI Editor write an
// editorial report on it: a summary, strengths, concerns, titled sections and next steps. The
// analysis always runs on the server, so a model server the server cannot reach is not offered
// the work. Nothing is stored: going back discards the report.
#pragma once

#include "app/providers/provider_container.h"
#include "app/tools/manuscript_report.h"
#include "protocol/records.h"

#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;

namespace brevadine::app {

class ProgressRing;
class ToolPlatformDropdown;

class ManuscriptAnalysisScreen : public QWidget
{
    Q_OBJECT
public:
    ManuscriptAnalysisScreen(ProviderContainer &container, std::function<void()> back, QWidget *parent = nullptr);

    [[nodiscard]] const std::optional<protocol::Uuid> &selectedBook() const { return m_selectedBook; }
    [[nodiscard]] bool isAnalyzing() const { return m_analyzing; }
    [[nodiscard]] const std::optional<QString> &errorText() const { return m_error; }
    [[nodiscard]] const std::optional<ManuscriptReport> &report() const { return m_report; }

    [[nodiscard]] QToolButton *backButton() const { return m_back; }
    [[nodiscard]] QComboBox *bookBox() const { return m_bookBox; }
    [[nodiscard]] QPushButton *analyzeButton() const { return m_analyze; }
    [[nodiscard]] ToolPlatformDropdown *platformChoice() const { return m_platform; }

private:
    QWidget *buildControls();
    QWidget *buildBody();
    void watchBooks();
    void showBooks();
    void buildReport();
    void refresh();
    void selectBook(int index);

    QCoro::Task<> analyze();

    ProviderContainer &m_container;
    std::function<void()> m_onBack;
    std::optional<protocol::Uuid> m_selectedBook;
    bool m_analyzing = false;
    std::optional<QString> m_error;
    std::optional<ManuscriptReport> m_report;
    std::optional<protocol::Uuid> m_projectId;
    bool m_watchingBooks = false;

    QToolButton *m_back = nullptr;
    QStackedWidget *m_controls = nullptr;
    QLabel *m_booksFailure = nullptr;
    QComboBox *m_bookBox = nullptr;
    QPushButton *m_analyze = nullptr;
    ProgressRing *m_analyzeSpinner = nullptr;
    ToolPlatformDropdown *m_platform = nullptr;
    QStackedWidget *m_body = nullptr;
    QLabel *m_errorLabel = nullptr;
    QScrollArea *m_reportList = nullptr;
    Subscription m_projectWatch;
    Subscription m_booksWatch;
};

} // namespace brevadine::app
