// app/picture_studio/picture_book_page_selection.h: the page of one picture book that the workspace
// tree and the book's studio share: the tree writes the page the author picked, the studio
// follows it and writes the first page of a spread chosen in it, and the tree shows that page.
#pragma once

#include "protocol/values/uuid.h"

#include <QObject>

#include <optional>

namespace brevadine::app {

class PictureBookPageSelection : public QObject
{
    Q_OBJECT
public:
    explicit PictureBookPageSelection(protocol::Uuid documentId, QObject *parent = nullptr)
        : QObject(parent), m_documentId(documentId) {}

    [[nodiscard]] const protocol::Uuid &documentId() const { return m_documentId; }
    [[nodiscard]] const std::optional<protocol::Uuid> &page() const { return m_page; }
    // Tells the listeners only when the page differs from the one held.
    void setPage(const std::optional<protocol::Uuid> &page);

signals:
    void pageChanged(const std::optional<brevadine::protocol::Uuid> &page);

private:
    protocol::Uuid m_documentId;
    std::optional<protocol::Uuid> m_page;
};

} // namespace brevadine::app
