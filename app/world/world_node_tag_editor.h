// app/world/world_node_tag_editor.h: a list of free-text tags as removable chips and an
// input for one more. It owns no list: it shows the one it is given and reports each change as a
// new list, which the owner stores and hands back. Tags compare exactly (case and spaces count).
#pragma once

#include <QColor>
#include <QStringList>
#include <QWidget>

#include <functional>

class QLineEdit;

namespace brevadine::app {

class FlowLayout;

class WorldNodeTagEditor : public QWidget
{
    Q_OBJECT
public:
    using Changed = std::function<void(const QStringList &)>;

    WorldNodeTagEditor(QStringList tags, Changed onChanged, QColor primary, QWidget *parent = nullptr);

    // The owner's list after a change; the input keeps what it holds.
    void setTags(QStringList tags);
    [[nodiscard]] const QStringList &tags() const { return m_tags; }
    [[nodiscard]] QLineEdit *input() const { return m_input; }

    // Appends the trimmed text unless it is empty or already a tag; empties the input unless empty.
    void addTag(const QString &text);
    void removeTag(const QString &tag);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuildChips();

    QStringList m_tags;
    Changed m_onChanged;
    QColor m_primary;
    FlowLayout *m_flow;
    QLineEdit *m_input;
    std::vector<QWidget *> m_chips;
};

} // namespace brevadine::app
