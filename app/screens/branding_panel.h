// app/screens/branding_panel.h: the left side of the sign-in screen: logo, headline, tagline
// and a quotation on a dark diagonal gradient.
#pragma once

#include <QWidget>

namespace brevadine::app {

class BrandingPanel : public QWidget
{
    Q_OBJECT
public:
    explicit BrandingPanel(QWidget *parent = nullptr);
protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace brevadine::app
