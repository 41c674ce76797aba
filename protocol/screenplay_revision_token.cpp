// protocol/screenplay_revision_token.cpp
#include "protocol/screenplay_revision_token.h"

#include "common/json_text.h"

#include <QCryptographicHash>

namespace brevadine::protocol {

// Collects the blocks into one JSON array, serializes it and hashes the UTF-8 bytes, so block
// order and the writer's exact output both count.
QString screenplayRevisionToken(const std::vector<ScreenplayBlock> &blocks)
{
    Json array = Json::array();
    for (const ScreenplayBlock &block : blocks) {
        Json element = Json::object();
        element["elementType"] = block.elementType.toStdString();
        element["text"] = block.text.toStdString();
        // The metadata goes in as one JSON string, unparsed: other spacing or key order inside it
        // gives another token, and absent metadata differs from an empty string.
        element["metadataJson"] = block.metadataJson ? Json(block.metadataJson->toStdString()) : Json();
        array.push_back(std::move(element));
    }
    // writeJson escapes only what JSON requires and writes every other character as UTF-8.
    const std::string text = common::writeJson(array);
    const QByteArray digest = QCryptographicHash::hash(QByteArrayView(text.data(), qsizetype(text.size())), QCryptographicHash::Sha256);
    return QStringLiteral("sha256:") + QString::fromLatin1(digest.toHex());
}

} // namespace brevadine::protocol
