// app/components/manuscript/scene_notices.h: the strip above the writing surface that tells what
// the status bar cannot: a scene whose save the server refused (why, with Retry), and words an
// earlier run typed into a scene and never saved (Restore or Discard). The strip is empty, and
// takes no room, while there is nothing to tell.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QVBoxLayout;

namespace brevadine::app {

class DocumentEditorState;

class SceneNoticeBar : public QWidget
{
    Q_OBJECT
public:
    SceneNoticeBar(DocumentEditorState &state, QWidget *parent = nullptr);

private:
    void refresh();
    struct Action
    {
        QString objectName;
        QString label;
        std::function<void()> run;
    };
    void addRow(const QString &objectName, const QString &text, QRgb background, QRgb ink, const std::vector<Action> &actions);

    DocumentEditorState &m_state;
    QVBoxLayout *m_rows;
    QString m_shown;   // what the rows say now: they are built again only when it changes
};

} // namespace brevadine::app
