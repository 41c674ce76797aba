// app/screenplay/screenplay_beat_board.h: the beat board panel: the script's scenes as cards in
// four status columns, filtered by planning state, tag and status. It only reads the script;
// choosing, editing and re-statusing a beat go back to the workspace through its callbacks.
#pragma once

#include "app/screenplay/screenplay_beats.h"
#include "app/screenplay/screenplay_inks.h"

#include <QFrame>
#include <QIcon>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <utility>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace brevadine::app {

class ProviderContainer;

// "Edit beat details": the tag and the summary, each trimmed; none when cancelled.
QCoro::Task<std::optional<std::pair<QString, QString>>> showBeatDetailsDialog(ProviderContainer &container, QWidget *parent,
                                                                              ScreenplayBeat beat);

struct BeatBoardCallbacks
{
    std::function<void(const QString &blockId)> onSelectBeat;
    std::function<void(const QString &blockId, ScreenplayBeatStatus status)> onStatusChanged;
    std::function<void(const ScreenplayBeat &beat)> onEditBeat;
};

// One status column with its cards.
class BeatColumn : public QFrame
{
    Q_OBJECT
public:
    BeatColumn(ScreenplayBeatStatus status, const QList<ScreenplayBeat> &beats, const std::optional<QString> &selectedBlockId,
               const BeatBoardCallbacks &callbacks, QWidget *parent = nullptr);
    BeatColumn(ScreenplayBeatStatus status, const QList<ScreenplayBeat> &beats, const std::optional<QString> &selectedBlockId,
               const BeatBoardCallbacks &callbacks, const QIcon &editIcon, const QIcon &statusIcon, const ScreenplayInks &inks,
               QWidget *parent);
    [[nodiscard]] ScreenplayBeatStatus status() const { return m_status; }
    [[nodiscard]] QString heading() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ScreenplayBeatStatus m_status;
    QLabel *m_heading;
};

class ScreenplayBeatBoard : public QWidget
{
    Q_OBJECT
public:
    explicit ScreenplayBeatBoard(BeatBoardCallbacks callbacks, QWidget *parent = nullptr, ScreenplayInks inks = {});
    // Shows the script as it stands, making the cards again only when the beats shown changed;
    // the filters stay.
    void setDocument(const screenplay::ScriptDocument &document, const std::optional<QString> &selectedBlockId);

    [[nodiscard]] const ScreenplayBeatFilter &filter() const { return m_filter; }
    [[nodiscard]] QString countText() const;
    [[nodiscard]] QList<BeatColumn *> columns() const;
    // The card of a shown beat, named "beat-card-" and its block id.
    [[nodiscard]] QFrame *card(const QString &blockId) const;
    [[nodiscard]] QToolButton *unplannedChip() const { return m_unplanned; }
    [[nodiscard]] QToolButton *tagMenu() const { return m_tag; }
    [[nodiscard]] QToolButton *statusMenu() const { return m_status; }

private:
    void rebuild();
    void fillTagMenu();

    BeatBoardCallbacks m_callbacks;
    screenplay::ScriptDocument m_document;
    std::optional<QString> m_selected;
    ScreenplayScenePages m_pages;
    QList<ScreenplayBeat> m_beats;   // of m_document
    std::optional<QList<ScreenplayBeat>> m_shownBeats;   // the cards' beats, filtered
    std::optional<QString> m_shownSelected;
    ScreenplayBeatFilter m_filter;
    QLabel *m_count;
    QToolButton *m_unplanned;
    QToolButton *m_tag;
    QToolButton *m_status;
    QVBoxLayout *m_body;
    QWidget *m_content = nullptr;
    QIcon m_editIcon;
    QIcon m_statusIcon;
    ScreenplayInks m_inks;
};

} // namespace brevadine::app
