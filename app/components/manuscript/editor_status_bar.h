// app/components/manuscript/editor_status_bar.h: the bar under the manuscript: the focused scene's
// word count, when it was last saved and a spinner while it saves; and whether all the words of
// the tab, every scene of a chapter, are saved.
#pragma once

#include <QLocale>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

namespace brevadine::app {

struct SceneStatus
{
    int words = 0;
    std::optional<QString> lastSaved;   // none: no label; empty: the prefix alone
    bool saving = false;
    // The save state, of every scene the tab shows.
    // Words the server has not got: edits not saved yet, or words offered back beside the text
    // shown (refused by the server, or left by a run that ended).
    bool unsaved = false;
    bool queued = false;       // a save waits in the offline queue
    bool conflicted = false;   // a refused save waits on the author's answer to "Sync Conflict"
    int wordCountDiff = 0;     // of the words not saved
};

// "Not saved — conflict to resolve", "Unsaved changes (+3)", "Saved on this device, not yet
// synced" or "All changes saved"; a difference of 0 keeps its plus sign.
[[nodiscard]] QString saveStateText(const SceneStatus &status, const QLocale &numbers);

class EditorStatusBar : public QWidget
{
    Q_OBJECT
public:
    EditorStatusBar(QColor background, QColor border, QLocale numbers, QWidget *parent = nullptr);
    void showStatus(const SceneStatus &status);
    // As narrow as its frame: a longer status never widens the surface, which in a splitter would
    // take the width from its neighbour and lay every scene out anew as the author types.
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    class Spinner;
    void fitRow();   // "Last Saved" gives way first when the bar is too narrow for all it says
    class Dot;
    QColor m_background;
    QColor m_border;
    QLocale m_numbers;
    QLabel *m_words;
    QLabel *m_lastSaved;
    Spinner *m_spinner;
    Dot *m_dot;
    QLabel *m_saveState;
    bool m_hasLastSaved = false;
};

} // namespace brevadine::app
