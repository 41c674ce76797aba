// app/export/import_export_section.h: the "Import / Export" section: a header with its help
// button and two groups of cards, the importers and the exporters; each card opens its format's
// dialog over the window. It holds no state of its own beyond each card's hover.
#pragma once

#include "app/providers/provider_container.h"
#include "app/theme/brevadine_colors.h"

#include <QColor>
#include <QIcon>
#include <QVariantAnimation>
#include <QWidget>

#include <QCoroTask>

#include <functional>

class QLabel;
class QVBoxLayout;

namespace brevadine::app {

// One card: an icon tile, the title, the description and the action label with an arrow. Hover
// turns it white with a border and shadow in its accent, over 160 ms; a click runs its action.
class ImportExportCard : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 280;

    ImportExportCard(const BrevadineColors &colors, const QIcon &icon, const QString &title, const QString &description,
                     QColor accent, const QString &actionLabel, std::function<void()> onTap, QWidget *parent = nullptr);
    [[nodiscard]] QString title() const { return m_title; }
    [[nodiscard]] bool isHovered() const { return m_hovered; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setHovered(bool hovered);

    QIcon m_icon;
    QString m_title;
    QColor m_accent;
    std::function<void()> m_onTap;
    bool m_hovered = false;
    bool m_pressed = false;   // a release presses the card only after a press on it
    double m_hover = 0;   // 0 plain, 1 hovered; animated between
    QVariantAnimation m_animation;
    QVBoxLayout *m_column;
};

// Cards in rows that wrap, 20 apart both ways.
class CardWrap : public QWidget
{
    Q_OBJECT
public:
    explicit CardWrap(QWidget *parent = nullptr);
    void addCard(ImportExportCard *card);
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    // How many cards one row holds at this width.
    [[nodiscard]] static int columnsFor(int width);
protected:
    void resizeEvent(QResizeEvent *event) override;
private:
    int place(int width, bool move) const;
    QList<ImportExportCard *> m_cards;
};

class ImportExportSection : public QWidget
{
    Q_OBJECT
public:
    explicit ImportExportSection(ProviderContainer &container, QWidget *parent = nullptr);
    [[nodiscard]] QList<ImportExportCard *> cards() const;
    [[nodiscard]] int sideMargin() const;

protected:
    void paintEvent(QPaintEvent *event) override;   // the light page its texts are made for
    void resizeEvent(QResizeEvent *event) override;

private:
    void open(std::function<QCoro::Task<>(ProviderContainer &, QWidget *)> show);
    QWidget *groupLabel(const QString &text);

    ProviderContainer &m_container;
    QWidget *m_page;
};

} // namespace brevadine::app
