// app/settings/gallery_frame.h: what the two shared galleries have in common: the search row,
// the results area (a progress ring, a message, or a grid of tiles) and the order of searches,
// in which only the latest one is shown.
#pragma once

#include <QLineEdit>
#include <QWidget>

#include <vector>

class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;

namespace brevadine::app {

class GalleryFrame : public QWidget
{
    Q_OBJECT
public:
    GalleryFrame(int widestTile, int tileHeight, QWidget *parent = nullptr);

    [[nodiscard]] QLineEdit *searchField() const { return m_field; }
    [[nodiscard]] QPushButton *searchButton() const { return m_button; }
    // The search text trimmed; none when that is empty (every public record).
    [[nodiscard]] std::optional<QString> query() const;

    // Starts a new search: the indicator shows; its number is what it answers with.
    int beginSearch();
    // Whether an answer of that search is still the one to show.
    [[nodiscard]] bool isLatest(int search) const { return search == m_latest; }
    void showMessage(const QString &text, bool failure);
    void showTiles(const std::vector<QWidget *> &tiles);

    [[nodiscard]] bool isPending() const;
    [[nodiscard]] QString message() const;   // empty while tiles or the indicator show
    [[nodiscard]] std::vector<QWidget *> tiles() const { return m_tiles; }

signals:
    void searchRequested();

private:
    int m_widest;
    int m_tileHeight;
    int m_latest = 0;
    QLineEdit *m_field;
    QPushButton *m_button;
    QStackedWidget *m_results;
    QLabel *m_message;
    QScrollArea *m_scroll;
    std::vector<QWidget *> m_tiles;
};

// "by " and the pen name, or "by Anonymous" for a record without its owner.
[[nodiscard]] QString byLine(const std::optional<QString> &penName);

} // namespace brevadine::app
