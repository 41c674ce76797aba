// app/screenplay/script_inspector.h: the side panels on the script: the inspector edits one
// block's synopsis, timing, location, characters and production notes; the outline lists the
// scenes, selects one and moves scenes up and down. Both report through callbacks only.
#pragma once

#include "export/screenplay/script_model.h"

#include <QPlainTextEdit>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace brevadine::app {

// One metadata field: what the author typed stays while the stored value is what it was.
class MetadataField : public QWidget
{
    Q_OBJECT
public:
    MetadataField(const QString &label, const QString &value, std::function<void(const QString &)> onChanged, QWidget *parent = nullptr);
    void setValue(const QString &value);
    [[nodiscard]] QPlainTextEdit *edit() const { return m_edit; }

private:
    QString m_value;
    QPlainTextEdit *m_edit;
    bool m_setting = false;
};

class ScriptInspector : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char *kKeys[] = {"synopsis", "timing", "location", "characters", "productionNotes"};

    explicit ScriptInspector(std::function<void(const screenplay::ScriptMetadata &)> onMetadataChanged, QWidget *parent = nullptr);
    // Another block makes the five fields afresh with its values.
    void setBlock(const screenplay::ScriptBlock &block);
    [[nodiscard]] MetadataField *field(const char *key) const;

private:
    std::function<void(const screenplay::ScriptMetadata &)> m_onChanged;
    std::optional<screenplay::ScriptBlock> m_block;
    QLabel *m_type;
    QVBoxLayout *m_fields;
    QList<MetadataField *> m_shown;
};

class ScriptOutline : public QWidget
{
    Q_OBJECT
public:
    ScriptOutline(std::function<void(const QString &)> onSelect, std::function<void(const QString &, int)> onMoveScene,
                  QWidget *parent = nullptr);
    // Makes again only the rows whose scene start or focus changed: typing elsewhere makes none.
    void setDocument(const screenplay::ScriptDocument &document, const std::optional<QString> &focusedBlockId);

private:
    // What a row shows: its scene start's id and text, and whether it is focused.
    struct ShownScene
    {
        QString id;
        QString text;
        bool focused = false;
        friend bool operator==(const ShownScene &, const ShownScene &) = default;
    };
    QWidget *makeRow(const ShownScene &scene, int position, int count);

    std::function<void(const QString &)> m_onSelect;
    std::function<void(const QString &, int)> m_onMoveScene;
    QVBoxLayout *m_rows;
    std::optional<QList<ShownScene>> m_shown;   // none before the first document
};

} // namespace brevadine::app
