// app/dialogs/new_mind_map_dialog.h: a mind map's name and the pattern it starts from; the map is
// created here (online, or offline under a temporary id) and handed back. Its central node
// carries the name; the Blank pattern stores no content at all.
#pragma once

#include "app/dialogs/starter_picker_dialog.h"
#include "app/mind_map/mind_map_patterns.h"
#include "protocol/records.h"

namespace brevadine::app {

class NewMindMapDialog : public StarterPickerDialog
{
    Q_OBJECT
public:
    NewMindMapDialog(ProviderContainer &container, protocol::Uuid projectId, QWidget *parent);
    // The created map; none when closed without creating.
    static QCoro::Task<std::optional<protocol::MindMap>> show(ProviderContainer &container, QWidget *parent, protocol::Uuid projectId);

    // The content a map of that pattern starts with: none for Blank.
    [[nodiscard]] static std::optional<QString> starterContent(const MindMapPatternTemplate &pattern, const QString &name);

protected:
    void choose(const QString &id) override;
    void create() override;

private:
    protocol::Uuid m_projectId;
    const MindMapPatternTemplate *m_pattern = &MindMapPatternTemplate::all.front();
    DialogAnswer<protocol::MindMap> m_answer = std::make_shared<std::optional<protocol::MindMap>>();
};

} // namespace brevadine::app
