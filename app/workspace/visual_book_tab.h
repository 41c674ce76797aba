// app/workspace/visual_book_tab.h: the comic-book and picture-book tabs until their studios
// exist: the book's title and spread count, "Story assist…", which lays out a pasted script,
// opens the review and appends the accepted pages after the book's spreads with the layout save,
// and "Design print cover" and "Preview print cover" (visual_book_print_cover.h).
#pragma once

#include "app/providers/providers.h"
#include "protocol/values/uuid.h"

#include <QWidget>

#include <QCoroTask>

class QLabel;
class QPushButton;

namespace brevadine::app {

class VisualBookTab : public QWidget
{
    Q_OBJECT
public:
    VisualBookTab(ProviderContainer &container, bool isComic, protocol::Uuid documentId, QWidget *parent = nullptr);

    [[nodiscard]] QPushButton *storyAssistButton() const { return m_storyAssist; }
    [[nodiscard]] QPushButton *designCoverButton() const { return m_designCover; }
    [[nodiscard]] QPushButton *previewCoverButton() const { return m_previewCover; }

private:
    template<typename Document, typename Spreads>
    void present(const Document *document, const Spreads *spreads, bool failed);
    QCoro::Task<> runStoryAssist();
    QCoro::Task<> runPrintCover(bool design);

    ProviderContainer &m_container;
    bool m_comic;
    protocol::Uuid m_documentId;
    QLabel *m_title;
    QLabel *m_spreads;
    QPushButton *m_storyAssist;
    QPushButton *m_designCover;
    QPushButton *m_previewCover;
    bool m_running = false;
    bool m_coverRunning = false;
    Subscription m_documentWatch;
    Subscription m_spreadsWatch;
};

} // namespace brevadine::app
