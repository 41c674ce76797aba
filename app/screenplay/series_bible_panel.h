// app/screenplay/series_bible_panel.h: the series bible panel: the project's entries as cards
// and a form that adds one (kind, name, body). The entries come from the workspace; a new one
// reaches the list when the workspace passes the refreshed entries.
#pragma once

#include "app/providers/providers.h"
#include "protocol/records.h"

#include <QColor>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace brevadine::app {

class SeriesBiblePanel : public QWidget
{
    Q_OBJECT
public:
    static const QStringList kKinds;   // "character", "location", "rule", "arc", "continuity"

    SeriesBiblePanel(ProviderContainer &container, protocol::Uuid projectId, QWidget *parent = nullptr);
    void setEntries(const protocol::RecordList<protocol::ScreenplayBibleEntry> &entries);

    [[nodiscard]] QComboBox *kindBox() const { return m_kind; }
    [[nodiscard]] QLineEdit *nameField() const { return m_name; }
    [[nodiscard]] QPlainTextEdit *bodyField() const { return m_body; }
    [[nodiscard]] QPushButton *addButton() const { return m_add; }
    [[nodiscard]] QString errorText() const;
    [[nodiscard]] bool isSaving() const { return m_saving; }

private:
    QCoro::Task<> upsert(QString body, QString kind, QString name);
    void setSaving(bool saving);

    ProviderContainer &m_container;
    protocol::Uuid m_projectId;
    bool m_saving = false;
    QColor m_ink;   // of the texts that choose none
    QLabel *m_error;
    QVBoxLayout *m_list;
    QWidget *m_entries = nullptr;
    QComboBox *m_kind;
    QLineEdit *m_name;
    QPlainTextEdit *m_body;
    QPushButton *m_add;
};

} // namespace brevadine::app
