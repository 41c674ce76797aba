// app/state/local_deletes.cpp
#include "app/state/local_deletes.h"

#include "app/state/project_state.h"
#include "protocol/records.h"

namespace brevadine::app {

using protocol::RecordList;

void LocalDeletes::markWithContents(const protocol::Project &project, const protocol::Uuid &id)
{
    mark(id);
    for (const protocol::Book &book : project.books.value_or(RecordList<protocol::Book>()))
        for (const protocol::Draft &draft : book.drafts.value_or(RecordList<protocol::Draft>())) {
            if (book.id == id)
                mark(draft.id);
            for (const protocol::Chapter &chapter : draft.chapters.value_or(RecordList<protocol::Chapter>())) {
                if (book.id != id && draft.id != id && chapter.id != id)
                    continue;
                mark(chapter.id);
                for (const protocol::Scene &scene : chapter.scenes.value_or(RecordList<protocol::Scene>()))
                    mark(scene.id);
            }
        }
}

const Provider<std::shared_ptr<LocalDeletes>> localDeletesProvider(QStringLiteral("localDeletesProvider"),
                                                                   [](Ref &) { return std::make_shared<LocalDeletes>(); });

void markDeletedHere(ProviderContainer &container, const protocol::Uuid &id)
{
    const std::shared_ptr<LocalDeletes> deletes = container.read(localDeletesProvider);
    const AsyncValue<std::optional<protocol::Project>> tree = container.read(initialLoadProvider);
    if (const std::optional<protocol::Project> *project = tree.valueOrNull(); project && *project)
        deletes->markWithContents(**project, id);
    else
        deletes->mark(id);
}

} // namespace brevadine::app
