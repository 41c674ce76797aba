// app/tools/name_generator_tiles.h: the name generator's tiles: one generated name with its note
// and actions, and one run of the history with its names folded away. A tile's actions show
// while the pointer is over it, while the keyboard is in it, and always on a narrow window.
#pragma once

#include "protocol/records.h"

#include <QColor>
#include <QFrame>

#include <functional>
#include <optional>

class QLabel;
class QToolButton;

namespace brevadine::app {

// A frame that knows whether the pointer or the keyboard is in it.
class HoverTile : public QFrame
{
    Q_OBJECT
public:
    explicit HoverTile(QWidget *parent = nullptr);
    ~HoverTile() override;
    [[nodiscard]] bool isHovered() const { return m_hovered; }
    [[nodiscard]] bool hasFocusWithin() const;
protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    virtual void refresh() = 0;
private:
    bool m_hovered = false;
    QMetaObject::Connection m_focusWatch;
};

class NameResultTile : public HoverTile
{
    Q_OBJECT
public:
    struct Actions
    {
        std::function<void()> addToWorld;
        std::function<void()> toggleSaved;
        std::function<void()> copy;
    };
    NameResultTile(const QString &result, QColor accent, Actions actions, QWidget *parent = nullptr);
    // What the screen's state says of this tile now.
    void setState(bool saved, bool canFile, bool narrow);

    [[nodiscard]] QString result() const { return m_result; }
    [[nodiscard]] QString nameText() const;
    [[nodiscard]] std::optional<QString> noteText() const;
    [[nodiscard]] bool actionsShown() const;
    [[nodiscard]] QToolButton *addButton() const { return m_add; }
    [[nodiscard]] QToolButton *saveButton() const { return m_save; }
    [[nodiscard]] QToolButton *copyButton() const { return m_copy; }
protected:
    void refresh() override;
private:
    QString m_result;
    QColor m_accent;
    bool m_saved = false;
    bool m_canFile = false;
    bool m_narrow = false;
    QLabel *m_name;
    QLabel *m_note;
    QWidget *m_actions;
    QToolButton *m_add;
    QToolButton *m_save;
    QToolButton *m_copy;
};

class HistoryEntryTile : public HoverTile
{
    Q_OBJECT
public:
    // "MMM d, yyyy · h:mm a" in local time; empty without a time.
    [[nodiscard]] static QString dateText(const std::optional<protocol::Timestamp> &createdAt);
    // Type and genre, the setting when there is one, the gender of a character unless "Any".
    [[nodiscard]] static QString titleLine(const protocol::NameGeneratorHistory &entry);

    HistoryEntryTile(const protocol::NameGeneratorHistory &entry, QStringList names, QColor accent, std::function<void()> restore,
                     std::function<void()> remove, QWidget *parent = nullptr);
    void setNarrow(bool narrow);

    [[nodiscard]] protocol::Uuid entryId() const { return m_id; }
    [[nodiscard]] bool isExpanded() const { return m_expanded; }
    [[nodiscard]] bool actionsShown() const;
    [[nodiscard]] QStringList chipTexts() const;
    [[nodiscard]] QToolButton *restoreButton() const { return m_restore; }
    [[nodiscard]] QToolButton *expandButton() const { return m_expand; }
    [[nodiscard]] QToolButton *deleteButton() const { return m_delete; }
protected:
    void refresh() override;
private:
    protocol::Uuid m_id;
    QColor m_accent;
    bool m_expanded = false;
    bool m_narrow = false;
    QWidget *m_actions;
    QToolButton *m_restore;
    QToolButton *m_expand;
    QToolButton *m_delete;
    QWidget *m_divider;
    QWidget *m_chips;
};

} // namespace brevadine::app
