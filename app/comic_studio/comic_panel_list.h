// app/comic_studio/comic_panel_list.h: the current page's panels in reading order, each row
// selecting its panel, with a button to delete it; the upper half of the "Panels" side panel.
#pragma once

#include "protocol/definitions/comic_book.h"

#include <QWidget>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace brevadine::app {

class ComicPanelList : public QWidget
{
    Q_OBJECT
public:
    explicit ComicPanelList(QWidget *parent = nullptr);

    void setPage(const protocol::ComicBookPage *page, const std::optional<protocol::Uuid> &selectedPanelId);

Q_SIGNALS:
    void selectPanel(const protocol::ComicPanel &panel);
    void deletePanel(const protocol::ComicPanel &panel);

private:
    QLabel *m_empty;
    QWidget *m_rows;
    QVBoxLayout *m_rowColumn;
    QString m_shown;   // what the rows show, so that an unchanged page keeps its focus
};

} // namespace brevadine::app
