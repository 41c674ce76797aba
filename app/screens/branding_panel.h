// app/screens/branding_panel.h: the left side of the sign-in screen: logo, headline, tagline
// and a quotation on a dark diagonal gradient. It takes whatever width the form panel leaves.
#pragma once

#include <QHash>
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

// Rich text wrapped to the width it is given, measured once per width: a rich-text label lays its
// document out anew for every size the layouts ask of it, and the layouts ask of a few widths in
// turn, a good part of the launch's first frame.
class WrappedText : public QWidget
{
public:
    explicit WrappedText(const QString &html, QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QString plainText() const { return m_document.toPlainText(); }

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    struct Measure
    {
        QSizeF size;
        double idealWidth = 0;
    };
    Measure measureAt(int width) const;
    void layOutAt(int width) const;

    mutable QTextDocument m_document;
    mutable QHash<int, Measure> m_measures;   // by width, in the current font
    mutable int m_width = -1;   // the width asked last: the one the natural width is read at
};

class BrandingPanel : public QWidget
{
    Q_OBJECT
public:
    explicit BrandingPanel(QWidget *parent = nullptr);
    [[nodiscard]] FittedText *headline() const { return m_headline; }
    [[nodiscard]] FittedText *tagline() const { return m_tagline; }
    [[nodiscard]] WrappedText *quote() const { return m_quote; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QVBoxLayout *m_column;
    QLabel *m_word;
    QLabel *m_badge;
    FittedText *m_headline;
    FittedText *m_tagline;
    WrappedText *m_quote;
};

} // namespace brevadine::app
