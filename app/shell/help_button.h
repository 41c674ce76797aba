// app/shell/help_button.h: the top bar's help pill and its menu: the documentation, support and
// feedback, in that order.
#pragma once

#include "app/providers/provider_container.h"

#include <QAbstractButton>

class QMenu;

namespace brevadine::app {

enum class HelpAction { documentation, support, feedback };

class HelpButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit HelpButton(ProviderContainer &container, QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QMenu *menu() const { return m_menu; }
    void choose(HelpAction action);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void openMenu();
    ProviderContainer &m_container;
    QMenu *m_menu;
};

} // namespace brevadine::app
