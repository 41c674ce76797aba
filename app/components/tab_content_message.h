// app/components/tab_content_message.h: what a tab shows until its view is there, or instead of
// it. The tab factory and the views it builds both show it; it depends on neither.
#pragma once

#include <QString>
#include <QWidget>

namespace brevadine::app {

class ProviderContainer;

// A line of muted text centred on the tab's light background, or, without text, a progress
// indicator.
class TabContentMessage : public QWidget
{
    Q_OBJECT
public:
    TabContentMessage(ProviderContainer &container, QString text, QWidget *parent = nullptr);
    [[nodiscard]] const QString &text() const { return m_text; }
    [[nodiscard]] bool isLoading() const { return m_text.isEmpty(); }
protected:
    void paintEvent(QPaintEvent *event) override;
private:
    ProviderContainer &m_container;
    QString m_text;
    int m_phase = 0;   // the spinner's turn
};

} // namespace brevadine::app
