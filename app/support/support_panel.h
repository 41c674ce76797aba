// app/support/support_panel.h: the frame the support and feedback dialogs share: a rounded
// panel over the dimmed window with a header (a back arrow for the narrow layout, the title, a
// close button), a rule, and a body of two panes: the list and the item beside it. The panel
// follows the window it covers; closing it (the close button, Escape) deletes it.
#pragma once

#include "app/providers/provider_container.h"

#include <QDialog>

class QHBoxLayout;
class QLabel;
class QToolButton;

namespace brevadine::app {

class SupportPanel : public QDialog
{
    Q_OBJECT
public:
    SupportPanel(ProviderContainer &container, const QString &title, const QString &name, QWidget *parent);

    [[nodiscard]] QToolButton *backButton() const { return m_back; }
    [[nodiscard]] QToolButton *closeButton() const { return m_close; }
    [[nodiscard]] QWidget *host() const { return m_host; }

    static constexpr int kListWidth = 250;

protected:
    // The panel's size on a window of this size.
    [[nodiscard]] virtual QSize panelSize(QSize window) const = 0;
    // Called after every new size, before painting.
    virtual void layOutPanes() {}
    void setPanes(QWidget *list, QWidget *item);
    void place();

    void done(int result) override;   // a closed panel goes: nothing of it is kept
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    ProviderContainer &m_container;
    QWidget *m_host;
    bool m_translucent = false;   // false where see-through pixels would be drawn black
    QToolButton *m_back;
    QLabel *m_title;
    QToolButton *m_close;
    QWidget *m_listPane = nullptr;
    QWidget *m_divider;
    QWidget *m_itemPane = nullptr;
    QHBoxLayout *m_body;
};

} // namespace brevadine::app
