// app/plot_grid/scene_card.h: one scene on the corkboard: its title (which opens the scene
// in its tab), its synopsis, written in place and saved with Save, and its status pill. Both
// writes go straight to the server; a status that fails to save goes back to the stored one and
// is told. A card follows its scene through the board's rebuilds and keeps what the author typed.
#pragma once

#include "protocol/records.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace brevadine::app {

class DialogButton;
class ProviderContainer;
class TabHost;

class SceneCard : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 260;

    SceneCard(ProviderContainer &container, TabHost *controller, protocol::Scene scene, protocol::Uuid draftId,
              QWidget *parent = nullptr);

    // The scene as reloaded; the edit and its text stay.
    void setScene(protocol::Scene scene);
    [[nodiscard]] const protocol::Scene &scene() const { return m_scene; }
    [[nodiscard]] bool isEditing() const { return m_editing; }
    [[nodiscard]] bool isSaving() const { return m_saving; }
    // The status the pill shows: the stored one, or the chosen one while it is being saved.
    [[nodiscard]] const QString &shownStatus() const { return m_shownStatus; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void openScene();
    void startEditing();
    void cancelEditing();
    QCoro::Task<> save();
    QCoro::Task<> setStatus(QString status);
    void showScene();
    void showStatus();
    void showEditing();
    [[nodiscard]] QString shownSummary() const;

    ProviderContainer &m_container;
    QPointer<TabHost> m_controller;
    protocol::Scene m_scene;
    protocol::Uuid m_draftId;
    bool m_editing = false;
    bool m_saving = false;
    std::optional<QString> m_text;   // the field's text, from the stored summary on first use
    QString m_shownStatus;
    int m_statusWrites = 0;          // while one runs, a reload does not move the pill
    QPushButton *m_titleBand;
    QWidget *m_editor;
    QPushButton *m_synopsis;
    QPlainTextEdit *m_field;
    DialogButton *m_cancel;
    DialogButton *m_save;
    QPushButton *m_statusPill;
    QLabel *m_words;
};

} // namespace brevadine::app
