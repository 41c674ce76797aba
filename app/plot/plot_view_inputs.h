// app/plot/plot_view_inputs.h: what the plot editor hands each of its views on every
// change of the plot: the sorted lists and the commands behind the views' buttons. A view reads
// the members it shows and leaves the others unset.
#pragma once

#include "app/plot/plot_outline.h"
#include "app/plot/plot_structure.h"

#include <QColor>

#include <functional>
#include <optional>

namespace brevadine::app {

struct PlotViewInputs
{
    QString plotId;                                           // the canvas keys its card positions by it
    PlotChapters chapters;                                    // loose chapters, by sortOrder
    std::vector<protocol::PlotBook> books;
    std::function<PlotChapters(const protocol::Uuid &)> chaptersForBook;
    std::function<PlotParts(const protocol::Uuid &)> partsForBook;
    PlotParts parts;                                          // the parts in no book
    QColor accentColor;
    StructureTemplate structureTemplate = StructureTemplate::threeAct;
    std::optional<QString> selectedSceneId;
    std::function<void(const QString &)> onSelectScene;
    std::function<void(const protocol::PlotChapter &)> onCreateScene;
    std::function<void(std::optional<protocol::Uuid>)> onCreateChapter;
    std::function<void(const protocol::PlotChapter &)> onRenameChapter, onSetActLabel, onDeleteChapter, onMoveChapterToPart;
    std::function<void(const protocol::PlotBook &)> onRenameBook, onDeleteBook;
    std::function<void(std::optional<protocol::Uuid>)> onCreatePart;
    std::function<void()> onCreateUngroupedPart;
    std::function<void(const protocol::PlotPart &)> onAddChapterToPart, onRenamePart, onDeletePart;
    std::function<void(const protocol::PlotScene &)> onEditScene, onDeleteScene;
    std::function<void(const protocol::PlotScene &, const QString &)> onUpdateSceneStatus;
};

} // namespace brevadine::app
