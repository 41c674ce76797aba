// app/components/canvas_tab_header.h: the header strip of a canvas tab (a mind map, a research
// board): the name with its rename button above the time of the last save, the tab's own tools,
// and the save state: a ring while a save runs, otherwise the Auto Save switch and the Save button.
#pragma once

#include "app/theme/brevadine_colors.h"
#include "protocol/values/timestamp.h"

#include <QColor>
#include <QWidget>

#include <optional>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QToolButton;

namespace brevadine::app {

// A round header tool: the icon in `color`, the tip as its accessible name.
QToolButton *canvasHeaderButton(const QString &name, const QString &icon, const QString &tip, QColor color, QWidget *parent);

class CanvasTabHeader : public QWidget
{
    Q_OBJECT
public:
    // Its parts are named after `name`: "<name>Header", "<name>Name", "<name>LastSaved".
    CanvasTabHeader(const BrevadineColors &colors, const QString &name, QWidget *parent);

    void addTool(QWidget *tool);
    // The save state, after the tools added so far.
    void addSaveState();

    struct State
    {
        QString name;
        std::optional<protocol::Timestamp> lastSaved;
        bool saving = false;
        bool dirty = false;
        bool autoSaveOn = false;
        bool savable = false;   // false while the content could not be read
    };
    void showState(const State &state);

    [[nodiscard]] QToolButton *renameButton() const { return m_rename; }
    [[nodiscard]] QCheckBox *autoSaveBox() const { return m_autoSaveBox; }
    [[nodiscard]] QToolButton *saveButton() const { return m_saveButton; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showName();

    QColor m_mist;
    QHBoxLayout *m_row;
    QLabel *m_name;
    QString m_fullName;
    QToolButton *m_rename;
    QLabel *m_saved;
    QWidget *m_savingRing = nullptr;
    QCheckBox *m_autoSaveBox = nullptr;
    QToolButton *m_saveButton = nullptr;
};

} // namespace brevadine::app
