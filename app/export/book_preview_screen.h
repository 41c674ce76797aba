// app/export/book_preview_screen.h: a draft of a book as its manuscript PDF would print, over
// the whole window: the draft is read, laid out with the book's own formatting theme and shown
// page by page; closing it returns to the workspace.
#pragma once

#include "app/providers/provider_container.h"

#include "protocol/records.h"

#include <QDialog>

#include <QCoroTask>

class QLabel;
class QStackedWidget;

namespace brevadine::app {

class ProgressRing;
class ProsePdfPreview;

class BookPreviewScreen : public QDialog
{
    Q_OBJECT
public:
    BookPreviewScreen(ProviderContainer &container, protocol::Book book, protocol::Draft draft, QWidget *parent);
    // Completes when the page is closed.
    static QCoro::Task<> show(ProviderContainer &container, protocol::Book book, protocol::Draft draft, QWidget *parent);

    [[nodiscard]] QString statusText() const;
    // The preview once the PDF is made; none before (or when it failed).
    [[nodiscard]] ProsePdfPreview *preview() const { return m_preview; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<> build();
    void cover();

    ProviderContainer &m_container;
    protocol::Book m_book;
    protocol::Draft m_draft;
    QWidget *m_host;
    QStackedWidget *m_pages;
    QLabel *m_status;
    ProgressRing *m_spinner;
    ProsePdfPreview *m_preview = nullptr;
};

} // namespace brevadine::app
