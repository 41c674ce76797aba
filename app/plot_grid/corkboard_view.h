// app/plot_grid/corkboard_view.h: a draft's corkboard: one section per chapter, in the
// order the draft gives, each with its scenes as cards by sort order. The board follows the
// draft's chapters and rebuilds whenever they reload; a card stays the same card for its scene.
#pragma once

#include "app/providers/providers.h"
#include "protocol/records.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class QScrollArea;
class QStackedLayout;

namespace brevadine::app {

class SceneCard;
class TabHost;

class CorkboardView : public QWidget
{
    Q_OBJECT
public:
    CorkboardView(ProviderContainer &container, TabHost *controller, protocol::Uuid draftId, QWidget *parent = nullptr);
    ~CorkboardView() override;

    // The card of the scene on the board now; null when there is none.
    [[nodiscard]] SceneCard *card(const protocol::Uuid &sceneId) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void show(const AsyncValue<protocol::RecordList<protocol::Chapter>> &chapters);
    void showMessage(const QString &text, QRgb color);
    void showBoard(const protocol::RecordList<protocol::Chapter> &chapters);
    [[nodiscard]] QWidget *chapterSection(const protocol::Chapter &chapter, QHash<protocol::Uuid, QPointer<SceneCard>> &cards);

    ProviderContainer &m_container;
    QPointer<TabHost> m_controller;
    protocol::Uuid m_draftId;
    QStackedLayout *m_stack;
    QWidget *m_shown = nullptr;
    QHash<protocol::Uuid, QPointer<SceneCard>> m_cards;
    Subscription m_watch;
};

} // namespace brevadine::app
