// app/tools/cover_art_history.h: the cover art generator's history panel, which takes the place
// of the result: a header with the way back, and the author's earlier generations as tiles, each
// with its thumbnail, settings and date, and buttons to restore or delete it. The thumbnails are
// decoded and scaled once on a worker, one after another, so a long history never stalls the
// screen; a tile waits with an empty frame until its picture comes.
#pragma once

#include "protocol/records.h"

#include <QFrame>
#include <QImage>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <vector>

class QLabel;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace brevadine::app {

class CoverPictureFrame;

class CoverArtHistoryTile : public QFrame
{
    Q_OBJECT
public:
    static constexpr int kThumbnailWidth = 80;

    CoverArtHistoryTile(const protocol::CoverArtGeneratorHistory &entry, QColor accent, std::function<void()> restore,
                        std::function<void()> remove, QWidget *parent = nullptr);
    void setThumbnail(const QImage &image);
    // Buttons always on (narrow windows), or only while hovered or holding the keyboard.
    void setNarrow(bool narrow);
    [[nodiscard]] bool isHovered() const { return m_hovered; }
    [[nodiscard]] bool hasThumbnail() const { return m_hasThumbnail; }
    [[nodiscard]] QToolButton *restoreButton() const { return m_restore; }
    [[nodiscard]] QToolButton *deleteButton() const { return m_delete; }
    [[nodiscard]] QString settingsLine() const;
    [[nodiscard]] QString bookLine() const;   // empty while no book line is shown
    [[nodiscard]] QString dateLine() const;
    [[nodiscard]] bool showsBackBadge() const;
    void refreshButtons();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void restyle();

    QColor m_accent;
    bool m_hovered = false;
    bool m_narrow = false;
    bool m_hasThumbnail = false;
    CoverPictureFrame *m_thumbnail;
    QLabel *m_settings;
    QLabel *m_badge;
    QWidget *m_bookRow;
    QLabel *m_book;
    QLabel *m_date;
    QToolButton *m_restore;
    QToolButton *m_delete;
};

class CoverArtHistoryPanel : public QWidget
{
    Q_OBJECT
public:
    struct Actions
    {
        std::function<void()> configure;
        std::function<void()> close;
        std::function<void(const protocol::CoverArtGeneratorHistory &)> restore;
        std::function<void(const protocol::CoverArtGeneratorHistory &)> remove;
    };

    CoverArtHistoryPanel(QColor accent, QColor ink, QColor soft, Actions actions, QWidget *parent = nullptr);

    void setNarrow(bool narrow);
    // The body: a spinner while loading, else "No history yet" or the tiles of these entries.
    void showEntries(bool loading, const std::vector<protocol::CoverArtGeneratorHistory> &entries);
    [[nodiscard]] QString bodyPage() const;   // "historyLoading", "historyEmpty" or "historyList"
    [[nodiscard]] const std::vector<CoverArtHistoryTile *> &tiles() const { return m_tiles; }
    [[nodiscard]] QToolButton *configureButton() const { return m_configure; }
    [[nodiscard]] QWidget *closeButton() const;
    // Whether every tile is made and every thumbnail decoded.
    [[nodiscard]] bool thumbnailsDone() const { return m_pending == 0 && m_toMake.empty(); }

private:
    void rebuild(const std::vector<protocol::CoverArtGeneratorHistory> &entries);
    void makeTiles(quint64 round);
    QCoro::Task<> decodeThumbnails(std::vector<protocol::CoverArtGeneratorHistory> entries, quint64 round);

    QColor m_accent;
    Actions m_actions;
    bool m_narrow = false;
    QToolButton *m_configure;
    QWidget *m_wideClose;
    QToolButton *m_narrowClose;
    QStackedWidget *m_body;
    QScrollArea *m_list;
    QVBoxLayout *m_column = nullptr;
    std::vector<CoverArtHistoryTile *> m_tiles;
    std::vector<protocol::CoverArtGeneratorHistory> m_toMake;   // the entries whose tiles are still to come
    std::vector<QImage> m_thumbnails;                           // decoded so far, by entry
    std::vector<QString> m_shownIds;   // the entries the tiles stand for, to keep them when nothing changed
    quint64 m_round = 0;               // of the tiles shown; a decode for older tiles stops
    qsizetype m_pending = 0;
};

} // namespace brevadine::app
