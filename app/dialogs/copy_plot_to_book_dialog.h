// app/dialogs/copy_plot_to_book_dialog.h: where a plot outline is to be copied in the manuscript:
// first a book of the project, then one of its drafts or a new draft (created here, empty). It
// hands back the draft; the plot editor copies the chapters and scenes into it.
#pragma once

#include "app/dialogs/brevadine_dialog.h"
#include "app/providers/provider_container.h"
#include "protocol/records.h"

#include <QAbstractButton>

class QLabel;
class QVBoxLayout;

namespace brevadine::app {

class DialogTextField;
class ProgressRing;

// A row of the book and draft lists: an icon, a title and an optional muted subtitle; the
// selected row is drawn in the primary colour and ends with a tick.
class SelectableRow : public QAbstractButton
{
    Q_OBJECT
public:
    SelectableRow(const BrevadineDialog &dialog, const QString &icon, const QString &title, const QString &subtitle, QWidget *parent = nullptr);
    [[nodiscard]] QString title() const { return m_title; }
    [[nodiscard]] QString subtitle() const { return m_subtitle; }
    void setSelected(bool selected);
    [[nodiscard]] bool isSelected() const { return m_selected; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_primary;
    QColor m_ink;
    QColor m_muted;
    QString m_icon;
    QString m_title;
    QString m_subtitle;
    bool m_selected = false;
};

class CopyPlotToBookDialog : public BrevadineDialog
{
    Q_OBJECT
public:
    CopyPlotToBookDialog(ProviderContainer &container, protocol::Uuid projectId, QWidget *parent);
    // The chosen or newly created draft; none when closed in any other way.
    static QCoro::Task<std::optional<protocol::Draft>> show(ProviderContainer &container, QWidget *parent, protocol::Uuid projectId);

protected:
    void setBusy(bool busy) override;

private:
    class RowList;

    void showBooks(const AsyncValue<protocol::RecordList<protocol::Book>> &books);
    void showDrafts(const AsyncValue<protocol::RecordList<protocol::Draft>> &drafts);
    void selectBook(const protocol::Book &book);
    void goToStep(int step);
    void chooseNewDraft();
    void chooseDraft(const protocol::Draft &draft);
    [[nodiscard]] bool canConfirm() const;
    void updateActions();
    void confirm();

    protocol::Uuid m_projectId;
    int m_step = 0;
    std::optional<protocol::Book> m_book;
    std::optional<protocol::Draft> m_draft;
    bool m_newDraft = false;
    DialogAnswer<protocol::Draft> m_answer = std::make_shared<std::optional<protocol::Draft>>();

    QWidget *m_bookStep;
    ProgressRing *m_bookSpinner;
    QLabel *m_bookMessage;
    QLabel *m_bookIntro;
    RowList *m_bookRows;

    QWidget *m_draftStep;
    ProgressRing *m_draftSpinner;
    QLabel *m_draftMessage;
    QWidget *m_chip;
    QLabel *m_bookChip;
    QLabel *m_draftIntro;
    RowList *m_draftRows;
    DialogTextField *m_draftName;

    DialogButton *m_cancel;
    DialogButton *m_next;
    DialogButton *m_back;
    DialogButton *m_copy;
    Subscription m_books;
    Subscription m_drafts;
};

} // namespace brevadine::app
