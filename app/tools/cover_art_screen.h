// app/tools/cover_art_screen.h: the Cover Art Generator: the author picks a genre, mood, art
// style, palette and format, an optional subject and book, and the server's image model paints a
// front cover and, when asked, a back cover after it. The result is shown with its prompt, saved
// as a PNG file, set as a book's front or back cover, and the author's earlier generations are
// browsed, restored and deleted in a panel in place of the result. Everything lives in the
// screen: going back discards it, and an answer that arrives after that changes nothing.
#pragma once

#include "app/providers/provider_container.h"
#include "app/tools/cover_art_picture.h"
#include "protocol/records.h"

#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTextEdit;
class QToolButton;
class QVBoxLayout;

namespace brevadine::app {

class CoverArtHistoryPanel;
class CoverPictureFrame;
class ProgressRing;
class PromptBox;
class ToolPlatformDropdown;

class CoverArtGeneratorScreen : public QWidget
{
    Q_OBJECT
public:
    // The option lists, in display order; each value reaches the server as shown.
    static const QStringList &genres();
    static const QStringList &moods();
    static const QStringList &artStyles();
    static const QStringList &colorPalettes();
    static const QStringList &imageFormats();

    CoverArtGeneratorScreen(ProviderContainer &container, std::function<void()> back, QWidget *parent = nullptr);

    // What the author sees and drives.
    [[nodiscard]] QToolButton *backButton() const { return m_back; }
    [[nodiscard]] QComboBox *genreBox() const { return m_genreBox; }
    // The chip of that value in the group of that caption ("Mood", "Art Style", ...).
    [[nodiscard]] QPushButton *chip(const QString &group, const QString &value) const;
    [[nodiscard]] QTextEdit *subjectField() const { return m_subject; }
    [[nodiscard]] QComboBox *bookBox() const { return m_bookBox; }
    [[nodiscard]] QCheckBox *backCoverCheck() const { return m_backCheck; }
    [[nodiscard]] ToolPlatformDropdown *platformChoice() const { return m_platform; }
    [[nodiscard]] QPushButton *generateButton() const { return m_generate; }
    [[nodiscard]] CoverArtHistoryPanel *historyPanel() const { return m_history; }
    // The output page shown: "coverArtLoading", "coverArtError", "coverArtEmpty", "coverArtResult"
    // or "coverArtHistory".
    [[nodiscard]] QString outputPage() const;

    [[nodiscard]] QString genre() const { return m_genre; }
    [[nodiscard]] QString mood() const { return m_mood; }
    [[nodiscard]] QString artStyle() const { return m_artStyle; }
    [[nodiscard]] QString colorPalette() const { return m_palette; }
    [[nodiscard]] QString imageFormat() const { return m_format; }
    [[nodiscard]] QString subject() const { return m_subjectText; }
    [[nodiscard]] std::optional<protocol::Uuid> selectedBook() const { return m_selectedBook; }
    [[nodiscard]] bool backCoverWanted() const { return m_wantBack; }
    [[nodiscard]] bool isGenerating() const { return m_generating; }
    [[nodiscard]] const std::optional<QString> &failure() const { return m_failure; }
    [[nodiscard]] const std::optional<QString> &frontImage() const { return m_frontBase64; }
    [[nodiscard]] const std::optional<QString> &frontPrompt() const { return m_frontPrompt; }
    [[nodiscard]] const std::optional<QString> &backImage() const { return m_backBase64; }
    [[nodiscard]] const std::optional<QString> &backPrompt() const { return m_backPrompt; }
    [[nodiscard]] bool isSettingCover(bool back) const { return back ? m_settingBack : m_settingFront; }
    [[nodiscard]] bool isHistoryShown() const { return m_historyShown; }
    [[nodiscard]] bool areControlsShown() const { return m_controlsShown; }
    [[nodiscard]] bool isNarrow() const { return m_narrow; }
    [[nodiscard]] bool isLoadingHistory() const { return m_loadingHistory; }
    [[nodiscard]] const std::vector<protocol::CoverArtGeneratorHistory> &historyEntries() const { return m_entries; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildControls();
    QWidget *buildOutput();
    QWidget *buildResultPage();
    QPushButton *chipGroup(const QString &caption, const QStringList &values, QString *value, QWidget *parent,
                           QVBoxLayout *column);
    void refreshControls();
    void refreshBooks();
    void refreshOutput();
    void layOut();
    [[nodiscard]] protocol::RecordList<protocol::Book> currentBooks() const;
    [[nodiscard]] std::optional<protocol::Project> currentProject() const;
    [[nodiscard]] std::optional<protocol::Book> targetBook() const;
    void watchBooks();
    void setPicture(bool back, std::optional<QString> base64, std::optional<QString> prompt, std::optional<CoverArtPicture> picture);

    QCoro::Task<> generate();
    QCoro::Task<> download();
    void handleSetCover(bool back);
    void showSetAsCoverSheet(bool back);
    QCoro::Task<> setCover(protocol::Uuid bookId, bool back);
    void showHistory();
    QCoro::Task<> loadHistory();
    QCoro::Task<> loadHistoryEntry(protocol::CoverArtGeneratorHistory entry);
    QCoro::Task<> deleteHistory(protocol::CoverArtGeneratorHistory entry);

    ProviderContainer &m_container;
    std::function<void()> m_onBack;

    QString m_genre = QStringLiteral("Fantasy");
    QString m_mood = QStringLiteral("Epic");
    QString m_artStyle = QStringLiteral("Illustrated");
    QString m_palette = QStringLiteral("Dark & Moody");
    QString m_format = QStringLiteral("Portrait");
    QString m_subjectText;
    std::optional<protocol::Uuid> m_selectedBook;
    bool m_wantBack = false;
    bool m_generating = false;
    std::optional<QString> m_failure;
    std::optional<QString> m_frontBase64;
    std::optional<QString> m_frontPrompt;
    std::optional<CoverArtPicture> m_front;   // decoded from m_frontBase64
    std::optional<QString> m_backBase64;
    std::optional<QString> m_backPrompt;
    std::optional<CoverArtPicture> m_backPicture;
    bool m_settingFront = false;
    bool m_settingBack = false;
    bool m_historyShown = false;
    bool m_controlsShown = true;
    bool m_narrow = false;
    std::vector<protocol::CoverArtGeneratorHistory> m_entries;
    bool m_loadingHistory = false;
    quint64 m_restoring = 0;   // the latest restore; an older one's picture is dropped

    QWidget *m_controls = nullptr;
    QWidget *m_divider = nullptr;
    QStackedWidget *m_output = nullptr;
    QToolButton *m_back = nullptr;
    QPushButton *m_viewResult = nullptr;
    QComboBox *m_genreBox = nullptr;
    std::map<QString, std::vector<QPushButton *>> m_chips;   // by group caption
    std::map<QString, QString *> m_chipValues;
    QTextEdit *m_subject = nullptr;
    QWidget *m_bookSection = nullptr;
    QComboBox *m_bookBox = nullptr;
    QCheckBox *m_backCheck = nullptr;
    ToolPlatformDropdown *m_platform = nullptr;
    QPushButton *m_generate = nullptr;
    ProgressRing *m_generateSpinner = nullptr;
    QLabel *m_waitLine = nullptr;
    QLabel *m_errorLabel = nullptr;
    QLabel *m_resultTitle = nullptr;
    QLabel *m_settingsLine = nullptr;
    QWidget *m_wideActions = nullptr;
    QWidget *m_narrowActions = nullptr;
    QPushButton *m_headerSetCover = nullptr;
    QWidget *m_single = nullptr;
    CoverPictureFrame *m_singleFrame = nullptr;
    QWidget *m_dual = nullptr;
    QBoxLayout *m_dualRow = nullptr;
    CoverPictureFrame *m_dualFront = nullptr;
    CoverPictureFrame *m_dualBack = nullptr;
    QPushButton *m_dualSetFront = nullptr;
    QPushButton *m_dualSetBack = nullptr;
    PromptBox *m_frontPromptBox = nullptr;
    PromptBox *m_backPromptBox = nullptr;
    CoverArtHistoryPanel *m_history = nullptr;
    Subscription m_projectWatch;
    Subscription m_booksWatch;
    std::optional<protocol::Uuid> m_watchedProject;
};

} // namespace brevadine::app
