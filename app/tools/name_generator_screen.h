// app/tools/name_generator_screen.h: the name generator: what to name, a genre, an optional
// setting, a gender for characters and how many; one AI run gives that many names with short
// notes, to copy, bookmark on screen or file as world entries of the current project. The runs
// are kept on the server, and the history panel lists, restores and deletes them. The run goes
// to the server, or to the author's own model server when the server cannot reach it (and is
// then recorded on the server). Everything lives in the screen: going back discards it.
#pragma once

#include "app/providers/provider_container.h"
#include "protocol/records.h"

#include <QSet>
#include <QWidget>

#include <QCoroTask>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;

namespace brevadine::app {

class HistoryEntryTile;
class NameResultTile;
class ProgressRing;
class ToolPlatformDropdown;

class NameGeneratorScreen : public QWidget
{
    Q_OBJECT
public:
    static const QStringList &nameTypes();
    static const QStringList &genres();
    static const QStringList &genders();
    static const std::vector<int> &counts();

    NameGeneratorScreen(ProviderContainer &container, std::function<void()> back, QWidget *parent = nullptr);

    // The state.
    [[nodiscard]] QString nameType() const { return m_nameType; }
    [[nodiscard]] QString genre() const { return m_genre; }
    [[nodiscard]] QString setting() const { return m_setting; }
    [[nodiscard]] QString gender() const { return m_gender; }
    [[nodiscard]] int count() const { return m_count; }
    [[nodiscard]] bool isGenerating() const { return m_generating; }
    [[nodiscard]] const std::optional<QString> &errorText() const { return m_error; }
    [[nodiscard]] const QStringList &results() const { return m_results; }
    [[nodiscard]] const QSet<QString> &saved() const { return m_saved; }
    [[nodiscard]] bool isHistoryShown() const { return m_historyShown; }
    [[nodiscard]] bool isControlsShown() const { return m_controlsShown; }
    [[nodiscard]] bool isHistoryLoading() const { return m_historyLoading; }
    [[nodiscard]] const std::vector<protocol::NameGeneratorHistory> &history() const { return m_history; }
    [[nodiscard]] bool isNarrow() const { return m_narrow; }
    [[nodiscard]] bool isFiling() const { return m_filing; }

    // What the author sees and drives.
    [[nodiscard]] QToolButton *backButton() const { return m_back; }
    [[nodiscard]] QPushButton *nameTypeChip(const QString &type) const;
    [[nodiscard]] QPushButton *genderChip(const QString &gender) const;
    [[nodiscard]] QPushButton *countChip(int count) const;
    [[nodiscard]] QComboBox *genreBox() const { return m_genreBox; }
    [[nodiscard]] QPlainTextEdit *settingField() const { return m_settingField; }
    [[nodiscard]] QWidget *genderSection() const { return m_genderSection; }
    [[nodiscard]] ToolPlatformDropdown *platformChoice() const { return m_platform; }
    [[nodiscard]] QPushButton *generateButton() const { return m_generate; }
    [[nodiscard]] const std::vector<NameResultTile *> &resultTiles() const { return m_tiles; }
    [[nodiscard]] const std::vector<HistoryEntryTile *> &historyTiles() const { return m_historyTiles; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildControls();
    QWidget *buildResultsView();
    QWidget *buildHistoryPanel();
    QPushButton *chip(const QString &label, QWidget *parent);
    void rebuildResultTiles();
    void rebuildHistoryTiles();
    void refresh();
    void layOut();
    void setHistoryShown(bool shown);

    QCoro::Task<> generate();
    void copyName(const QString &result);
    void copyAll();
    void toggleSaved(const QString &result);
    // Filed one after another: each reads the node list after the one before was created.
    void createWorldNode(const QString &name);
    QCoro::Task<> fileQueuedNames();
    QCoro::Task<> fileName(QString name, protocol::WorldNodeType type);
    QCoro::Task<> loadHistory();
    void loadHistoryEntry(const protocol::NameGeneratorHistory &entry);
    QCoro::Task<> deleteHistory(protocol::NameGeneratorHistory entry);

    ProviderContainer &m_container;
    std::function<void()> m_onBack;
    QString m_nameType = QStringLiteral("Character");
    QString m_genre = QStringLiteral("Fantasy");
    QString m_setting;
    QString m_gender = QStringLiteral("Any");
    int m_count = 10;
    bool m_generating = false;
    std::optional<QString> m_error;
    QStringList m_results;
    QSet<QString> m_saved;
    bool m_historyShown = false;
    bool m_controlsShown = true;
    std::vector<protocol::NameGeneratorHistory> m_history;
    bool m_historyLoading = false;
    bool m_narrow = false;
    struct PendingName
    {
        QString name;
        protocol::WorldNodeType type;
    };
    std::deque<PendingName> m_toFile;
    bool m_filing = false;

    QWidget *m_controls = nullptr;
    QWidget *m_divider = nullptr;
    QStackedWidget *m_side = nullptr;
    QToolButton *m_back = nullptr;
    QPushButton *m_viewResults = nullptr;
    std::vector<QPushButton *> m_typeChips;
    std::vector<QPushButton *> m_genderChips;
    std::vector<QPushButton *> m_countChips;
    QComboBox *m_genreBox = nullptr;
    QWidget *m_genderSection = nullptr;
    QPlainTextEdit *m_settingField = nullptr;
    ToolPlatformDropdown *m_platform = nullptr;
    QPushButton *m_generate = nullptr;
    ProgressRing *m_generateSpinner = nullptr;

    QWidget *m_resultsView = nullptr;
    QToolButton *m_configure = nullptr;
    QLabel *m_resultsTitle = nullptr;
    QLabel *m_resultsSubtitle = nullptr;
    QPushButton *m_copyAll = nullptr;
    QToolButton *m_copyAllIcon = nullptr;
    QPushButton *m_historyButton = nullptr;
    QToolButton *m_historyIcon = nullptr;
    QStackedWidget *m_body = nullptr;
    QScrollArea *m_list = nullptr;
    QLabel *m_emptyHint = nullptr;
    QLabel *m_errorLabel = nullptr;
    std::vector<NameResultTile *> m_tiles;

    QWidget *m_historyPanel = nullptr;
    QToolButton *m_historyConfigure = nullptr;
    QPushButton *m_historyClose = nullptr;
    QToolButton *m_historyCloseIcon = nullptr;
    QStackedWidget *m_historyBody = nullptr;
    QScrollArea *m_historyList = nullptr;
    std::vector<HistoryEntryTile *> m_historyTiles;
};

} // namespace brevadine::app
