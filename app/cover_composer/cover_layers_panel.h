// app/cover_composer/cover_layers_panel.h: every element of the cover, surface by surface and the
// frontmost first, where the author selects an element by name, restacks, locks, duplicates and
// deletes it. Holds nothing: it reads the controller and rebuilds when it notifies.
#pragma once

#include "protocol/definitions/illustration.h"

#include <QList>
#include <QWidget>

#include <QCoroTask>

class QVBoxLayout;

namespace brevadine::app {

class CoverComposerController;
class ProviderContainer;

class CoverLayersPanel : public QWidget
{
    Q_OBJECT
public:
    // The controller must outlive the panel (the dialog owns both); the container serves the
    // delete question.
    CoverLayersPanel(CoverComposerController &controller, QList<protocol::IllustrationAsset> assets,
                     ProviderContainer &container, QWidget *parent = nullptr);
    ~CoverLayersPanel() override;

private:
    void rebuild();
    QWidget *row(const QString &id, bool selected);
    QWidget *actionBar(const QString &id);
    QCoro::Task<> confirmDelete(QString id);

    CoverComposerController &m_controller;
    QList<protocol::IllustrationAsset> m_assets;
    ProviderContainer &m_container;
    int m_listener = 0;
    QWidget *m_body = nullptr;
    QVBoxLayout *m_column;
};

} // namespace brevadine::app
