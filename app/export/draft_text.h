// app/export/draft_text.h: a draft's chapters with their scenes and every scene's stored text,
// read from the server one scene at a time (a long draft shows its progress as it comes).
#pragma once

#include "export/pdf/pdf_generator.h"

#include "protocol/records.h"

#include <QCoroTask>

#include <functional>
#include <optional>
#include <vector>

namespace brevadine::protocol {
class Client;
}

namespace brevadine::app {

struct DraftText
{
    std::vector<protocol::Chapter> chapters;   // in the server's order
    exporter::PdfSceneContents sceneContents;  // null for a scene without text
};

// Told once the chapters are in (0 loaded) and after each scene text; returning false stops the
// reading at once, with none (the reader has gone).
using DraftTextStep = std::function<bool(qsizetype loaded, qsizetype total)>;

QCoro::Task<std::optional<DraftText>> readDraftText(protocol::Client &client, protocol::Uuid draftId, DraftTextStep step);

} // namespace brevadine::app
