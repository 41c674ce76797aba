// app/export/export_rows.h: the rows the book export dialogs build their forms from: a field
// label, a labelled drop-down with a hint, a section divider and the check-box row of one matter
// page. The rows hold no state of their own; they report changes through their action.
#pragma once

#include "protocol/records.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>

#include <functional>

class QCheckBox;

namespace brevadine::app {

// Small, semi-bold and dimmed, above the control it names.
class ExportFieldLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ExportFieldLabel(const QString &text, QWidget *parent = nullptr);
};

// A full-width drop-down in a rounded, lightly filled box. Without a change action it cannot be
// opened; with no item selected it shows the hint.
class ExportDropdown : public QFrame
{
    Q_OBJECT
public:
    using Change = std::function<void(int index)>;
    ExportDropdown(const QString &label, QWidget *parent = nullptr);

    // The items by their labels; `selected` -1 shows the hint.
    void setItems(const QStringList &labels, int selected, const QString &hint);
    // None disables the drop-down.
    void setChange(Change change);
    [[nodiscard]] QComboBox *box() const { return m_box; }

private:
    QComboBox *m_box;
    Change m_change;
};

// The label in small, extra-bold, spaced capitals, then a hairline to the end of the row.
class ExportSectionDivider : public QWidget
{
    Q_OBJECT
public:
    explicit ExportSectionDivider(const QString &label, QWidget *parent = nullptr);
};

// One matter page: a compact check box, the type's symbol and the title; a click anywhere on the
// row toggles it. An excluded page is drawn dimmed.
class FrontMatterRow : public QFrame
{
    Q_OBJECT
public:
    using Change = std::function<void(bool included)>;
    FrontMatterRow(const protocol::FrontMatterPage &page, bool included, Change change, QWidget *parent = nullptr);
    [[nodiscard]] bool isIncluded() const;
    [[nodiscard]] QCheckBox *checkBox() const { return m_check; }
    [[nodiscard]] QString title() const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void showIncluded(bool included);

    QCheckBox *m_check;
    QLabel *m_symbol;
    QLabel *m_title;
    Change m_change;
};

// The title a matter page is listed under: its own, or its type's default when empty or absent.
[[nodiscard]] QString matterPageTitle(const protocol::FrontMatterPage &page);
// The small symbol of a page type.
[[nodiscard]] QString matterPageSymbol(protocol::FrontMatterPageType type);

} // namespace brevadine::app
