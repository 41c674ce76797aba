// app/screenplay/season_board.h: the season board panel: the episodes of the open script's
// season as cards, the current one highlighted; choosing a card asks the workspace to open
// that episode's script. It reads nothing and writes nothing itself.
#pragma once

#include "app/screenplay/screenplay_inks.h"
#include "protocol/records.h"

#include <QFrame>
#include <QLabel>
#include <QWidget>

#include <functional>

namespace brevadine::app {

// A pill showing one episode status as stored, coloured by it.
class StatusChip : public QLabel
{
    Q_OBJECT
public:
    explicit StatusChip(const QString &status, QWidget *parent = nullptr);
    [[nodiscard]] static QRgb colorOf(const QString &status);
};

class EpisodeCard : public QFrame
{
    Q_OBJECT
public:
    EpisodeCard(const protocol::ScreenplayEpisode &episode, int pageCount, bool isCurrent, std::function<void()> onTap,
                QWidget *parent = nullptr);
    [[nodiscard]] bool isCurrent() const { return m_current; }
    // The texts shown, top to bottom: code, title, page count, then the lines that are there.
    [[nodiscard]] QStringList shownTexts() const;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::function<void()> m_onTap;
    bool m_current;
};

class SeasonBoard : public QWidget
{
    Q_OBJECT
public:
    SeasonBoard(std::function<void(const protocol::ScreenplayEpisode &)> onOpenEpisode, QWidget *parent = nullptr, QColor ink = ScreenplayInks().text);
    void setEpisodes(const protocol::RecordList<protocol::ScreenplayEpisode> &episodes, const std::optional<protocol::Uuid> &currentEpisodeId);
    // The card named "season-board-" and the episode's code.
    [[nodiscard]] EpisodeCard *card(const QString &code) const;

private:
    std::function<void(const protocol::ScreenplayEpisode &)> m_onOpen;
    protocol::RecordList<protocol::ScreenplayEpisode> m_episodes;
    std::optional<protocol::Uuid> m_current;
    QColor m_ink;   // of the texts that choose none
    QWidget *m_content = nullptr;
};

} // namespace brevadine::app
