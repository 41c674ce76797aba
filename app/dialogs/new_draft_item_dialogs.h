// app/dialogs/new_draft_item_dialogs.h: the dialogs that fill a draft: a new part or chapter of a
// draft, a new scene of a chapter. Each answers true when created, none when cancelled; the
// project tree, refreshed by the action, shows the new item.
#pragma once

#include "app/dialogs/brevadine_dialog.h"
#include "protocol/values/uuid.h"

namespace brevadine::app {

struct NewPartDialog
{
    static QCoro::Task<BrevadineDialog::Result> show(ProviderContainer &container, QWidget *parent, protocol::Uuid draftId);
};

// The chapter belongs to no part, whatever parts the draft has, and starts with one empty scene.
struct NewChapterDialog
{
    static QCoro::Task<BrevadineDialog::Result> show(ProviderContainer &container, QWidget *parent, protocol::Uuid draftId);
};

struct NewSceneDialog
{
    static QCoro::Task<BrevadineDialog::Result> show(ProviderContainer &container, QWidget *parent, protocol::Uuid chapterId);
};

} // namespace brevadine::app
