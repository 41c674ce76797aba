// app/picture_studio/picture_book_page_selection.cpp
#include "app/picture_studio/picture_book_page_selection.h"

namespace brevadine::app {

// Stores the page before announcing it, so a listener that writes the same page back stops at the
// comparison.
void PictureBookPageSelection::setPage(const std::optional<protocol::Uuid> &page)
{
    if (m_page == page)
        return;
    m_page = page;
    emit pageChanged(m_page);
}

} // namespace brevadine::app

#include "moc_picture_book_page_selection.cpp"
