// app/dialogs/searchable_checklist.h: a titled list of tick boxes with a search field above it,
// for choosing some of many items by id. Ticked ids stay ticked while the search hides their rows,
// and ids of items no longer listed stay in the set.
#pragma once

#include "protocol/records.h"

#include <QWidget>

#include <vector>

class QLabel;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

namespace brevadine::app {

class SearchableChecklist : public QWidget
{
    Q_OBJECT
public:
    struct Item
    {
        protocol::Uuid id;
        QString label;
    };

    SearchableChecklist(const QString &title, const QString &searchHint, std::vector<protocol::Uuid> chosen, QWidget *parent = nullptr);
    // Keeps the order given; the rows shown are those whose label holds the search text, ignoring case.
    void setItems(std::vector<Item> items);
    [[nodiscard]] const std::vector<protocol::Uuid> &chosen() const { return m_chosen; }
    [[nodiscard]] QLineEdit *search() const { return m_search; }
    // The labels of the rows shown now.
    [[nodiscard]] QStringList shownLabels() const;

private:
    void showRows();
    void setChosen(const protocol::Uuid &id, bool on);

    std::vector<Item> m_items;
    std::vector<protocol::Uuid> m_chosen;   // in the order they were ticked
    QLineEdit *m_search;
    QToolButton *m_clear;
    QWidget *m_rows;
    QVBoxLayout *m_rowLayout;
};

} // namespace brevadine::app
