// app/screens/branding_panel.h: the left side of the sign-in screen: logo, headline, tagline
// and a quotation on a dark diagonal gradient. It takes whatever width the form panel leaves.
#pragma once

#include <QTextDocument>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace brevadine::app {

// Rich text in its own font, drawn smaller when the width is less than the text needs.
class FittedText : public QWidget
{
public:
    explicit FittedText(const QString &html, QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] int heightForWidth(int width) const override;
    // 1 when the text fits the width, less when it is drawn smaller.
    [[nodiscard]] double scaleFor(int width) const;
    [[nodiscard]] QString plainText() const { return m_document.toPlainText(); }

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QTextDocument m_document;
};

class BrandingPanel : public QWidget
{
    Q_OBJECT
public:
    explicit BrandingPanel(QWidget *parent = nullptr);
    [[nodiscard]] FittedText *headline() const { return m_headline; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QVBoxLayout *m_column;
    QLabel *m_word;
    QLabel *m_badge;
    FittedText *m_headline;
    FittedText *m_tagline;
};

} // namespace brevadine::app
