// app/dialogs/searchable_checklist.cpp
#include "app/dialogs/searchable_checklist.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace brevadine::app {

// Builds a search field over a column of tick boxes and keeps the ticked ids apart from the boxes.
// A change of the search text or the items goes through showRows(), which throws the rows away and
// makes them anew from m_items, reading their ticks from m_chosen. A toggle goes the other way,
// into m_chosen through setChosen(), without a rebuild. That is why a tick outlives its row.
SearchableChecklist::SearchableChecklist(const QString &title, const QString &searchHint, std::vector<protocol::Uuid> chosen,
                                         QWidget *parent)
    : QWidget(parent), m_chosen(std::move(chosen)), m_search(new QLineEdit), m_clear(new QToolButton), m_rows(new QWidget),
      m_rowLayout(new QVBoxLayout(m_rows))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *caption = new QLabel(title);
    caption->setStyleSheet(QStringLiteral("font-size: 14px; font-weight: 600;"));
    column->addWidget(caption);
    m_search->setPlaceholderText(searchHint);
    m_search->setStyleSheet(QStringLiteral("QLineEdit { border-radius: 4px; padding: 6px 8px; font-size: 14px; }"));
    m_clear->setText(QStringLiteral("×"));
    m_clear->setToolTip(tr("Clear"));
    m_clear->setObjectName(QStringLiteral("clearSearch"));
    m_clear->hide();
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(m_search);
    searchRow->addWidget(m_clear);
    column->addLayout(searchRow);
    m_rowLayout->setContentsMargins(0, 0, 0, 0);
    m_rowLayout->setSpacing(0);
    column->addWidget(m_rows);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_clear->setVisible(!text.isEmpty());
        showRows();
    });
    connect(m_clear, &QToolButton::clicked, m_search, &QLineEdit::clear);
    showRows();
}

void SearchableChecklist::setItems(std::vector<Item> items)
{
    m_items = std::move(items);
    showRows();
}

QStringList SearchableChecklist::shownLabels() const
{
    QStringList labels;
    for (const QCheckBox *row : m_rows->findChildren<QCheckBox *>())
        labels << row->text();
    return labels;
}

void SearchableChecklist::showRows()
{
    // takeAt() hands over the layout item but does not delete its widget, so both are deleted
    // here. This happens at once, so shownLabels() finds no old rows. A row's own toggle does not
    // lead here, so no row is deleted while it is emitting.
    while (QLayoutItem *item = m_rowLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The search text is not trimmed: a space in it is part of what is looked for.
    const QString needle = m_search->text().toLower();
    for (const Item &item : m_items) {
        // An empty search text is contained in every label, so it shows all items.
        if (!item.label.toLower().contains(needle))
            continue;
        auto *row = new QCheckBox(item.label, m_rows);
        // Set before the signal is connected, so restoring a tick does not run setChosen().
        row->setChecked(std::ranges::find(m_chosen, item.id) != m_chosen.end());
        connect(row, &QCheckBox::toggled, this, [this, id = item.id](bool on) { setChosen(id, on); });
        m_rowLayout->addWidget(row);
    }
    if (m_rowLayout->count() == 0) {
        auto *none = new QLabel(tr("No matches"), m_rows);
        none->setContentsMargins(0, 12, 0, 12);
        m_rowLayout->addWidget(none);
    }
}

// An id already in the set is not added again, and a new one goes last: with A, B, C ticked,
// unticking A and ticking it again gives B, C, A.
void SearchableChecklist::setChosen(const protocol::Uuid &id, bool on)
{
    const auto found = std::ranges::find(m_chosen, id);
    if (on && found == m_chosen.end())
        m_chosen.push_back(id);
    else if (!on && found != m_chosen.end())
        m_chosen.erase(found);
}

} // namespace brevadine::app
