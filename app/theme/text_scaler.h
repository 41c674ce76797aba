// app/theme/text_scaler.h: the linear text scaler of the interface scale. Every text size in the
// root's window, the dialogs opened over it included, is its size at the normal scale times the
// factor, in place of the system's own text scaling. Widgets made later are scaled as they are
// polished; text painted by hand scales when it is drawn in the widget's font.
#pragma once

#include <QFont>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace brevadine::app {

class TextScaler : public QObject
{
public:
    // Watches the application for widgets in `root`'s window; the factor starts at 1.
    explicit TextScaler(QWidget *root);
    ~TextScaler() override;

    void setFactor(double factor);
    [[nodiscard]] double factor() const { return m_factor; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    [[nodiscard]] bool isUnderRoot(const QWidget *widget) const;
    void scale(QWidget *widget) const;
    void scaleTree(QWidget *top) const;   // what of `top` and below it was polished but never scaled
    [[nodiscard]] QFont baseFont(QWidget *widget) const;

    QPointer<QWidget> m_root;
    QFont m_applicationFont;   // what windows inherit at the normal scale
    double m_factor = 1.0;
};

} // namespace brevadine::app
