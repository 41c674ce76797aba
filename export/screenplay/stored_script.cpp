// export/screenplay/stored_script.cpp
#include "export/screenplay/stored_script.h"

#include "export/screenplay/screenplay_paginator.h"

namespace brevadine::screenplay {

namespace {

// Turns stored screenplay records into the script model and back, and counts pages straight from
// the records. Both ways of reading end in the overload that takes a profile and blocks, which
// goes through this helper for each block's metadata. Element types travel as names: reading a
// script throws on an unknown one, while counting pages carries on with action. Metadata is
// written just when the map has entries, and absent or empty text reads back as an empty map.
ScriptMetadata metadataFromStored(const std::optional<QString> &text)
{
    if (!text || text->isEmpty())
        return {};
    try {
        // Parsing and building the map share the try, so text that is not JSON and JSON the map
        // refuses both end as no metadata, and the block itself survives.
        return ScriptMetadata(common::parseJson(text->toUtf8()));
    } catch (const std::exception &) {
        return {};
    }
}

} // namespace

ScriptDocument scriptFromStored(const QString &profile, const std::vector<protocol::ScreenplayBlock> &blocks)
{
    QList<ScriptBlock> script;
    script.reserve(qsizetype(blocks.size()));
    for (const protocol::ScreenplayBlock &stored : blocks) {
        // One unknown name gives up the whole script: the exception leaves before a document is
        // built, so no caller sees a partial one.
        const auto type = elementTypeFromName(stored.elementType);
        if (!type)
            throw StoredScriptError("Unknown script element type: " + stored.elementType.toStdString());
        script.push_back(ScriptBlock{stored.id.toString(), *type, stored.text, metadataFromStored(stored.metadataJson)});
    }
    return ScriptDocument{profileFromStored(profile), std::move(script)};
}

ScriptDocument scriptFromStored(const protocol::ScreenplayDocument &document)
{
    // A record without a block list still gives a valid script, with its profile and no blocks.
    if (!document.blocks)
        return ScriptDocument{profileFromStored(document.profile), {}};
    return scriptFromStored(document.profile, *document.blocks);
}

std::vector<protocol::ScreenplayBlock> storedBlocks(const ScriptDocument &script, const protocol::Uuid &documentId,
                                                    const protocol::Timestamp &createdAt)
{
    std::vector<protocol::ScreenplayBlock> blocks;
    blocks.reserve(std::size_t(script.blocks.size()));
    for (qsizetype i = 0; i < script.blocks.size(); ++i) {
        const ScriptBlock &block = script.blocks[i];
        protocol::ScreenplayBlock stored;
        stored.documentId = documentId;
        // Positions count from zero, so three blocks get 0, 1 and 2. The block's own id is not
        // carried over to the record.
        stored.sortOrder = i;
        stored.elementType = elementTypeName(block.type);
        stored.text = block.text;
        if (!block.metadata.isEmpty())
            stored.metadataJson = QString::fromStdString(common::writeJson(block.metadata.json()));
        stored.createdAt = createdAt;
        blocks.push_back(std::move(stored));
    }
    return blocks;
}

int storedPageCount(const std::vector<protocol::ScreenplayBlock> &blocks)
{
    QList<ScriptBlock> script;
    script.reserve(qsizetype(blocks.size()));
    // Ids and metadata stay empty and the metadata text isn't parsed here. The screen profile is
    // used for the count whatever profile the document has.
    for (const protocol::ScreenplayBlock &stored : blocks)
        script.push_back(ScriptBlock{{}, elementTypeFromName(stored.elementType).value_or(ScriptElementType::action), stored.text, {}});
    return ScreenplayPaginator::pageCount(ScriptDocument{ScriptFormatProfile::screen, std::move(script)});
}

} // namespace brevadine::screenplay
