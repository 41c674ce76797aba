// app/local/recovery_copies.cpp
#include "app/local/recovery_copies.h"

#include "app/local/cache_keys.h"
#include "common/json_text.h"

#include <QCoreApplication>
#include <QDebug>

namespace brevadine::app {
namespace {

constexpr const char *kContent = "content";
constexpr const char *kWrittenBy = "writtenBy";
constexpr const char *kRefused = "refused";

void writeCopy(const CacheStore &store, const protocol::Uuid &sceneId, std::function<QString()> content, qint64 process,
               bool refused)
{
    store.changeJson(CK::sceneRecovery(sceneId), [content = std::move(content), process, refused](std::optional<common::Json> &document) {
        document = common::Json::object();
        (*document)[kContent] = content().toStdString();
        (*document)[kWrittenBy] = process;
        if (refused)
            (*document)[kRefused] = true;
        return true;
    });
}

} // namespace

void writeRecoveryCopy(const CacheStore &store, const protocol::Uuid &sceneId, std::function<QString()> content)
{
    writeCopy(store, sceneId, std::move(content), QCoreApplication::applicationPid(), false);
}

void offerRecoveryCopy(const CacheStore &store, const protocol::Uuid &sceneId, QString content)
{
    writeCopy(store, sceneId, [content = std::move(content)] { return content; }, 0, true);
}

std::optional<RecoveryCopy> readRecoveryCopy(const CacheStore &store, const protocol::Uuid &sceneId)
{
    try {
        const std::optional<QString> text = store.get(CK::sceneRecovery(sceneId));
        if (!text)
            return std::nullopt;
        const common::Json json = common::parseJson(text->toStdString());
        const auto content = json.find(kContent);
        if (content == json.end() || !content->is_string())
            return std::nullopt;
        const auto by = json.find(kWrittenBy);
        const auto refused = json.find(kRefused);
        return RecoveryCopy{.content = QString::fromStdString(content->get<std::string>()),
                            .writtenBy = by != json.end() && by->is_number_integer() ? by->get<qint64>() : 0,
                            .refused = refused != json.end() && refused->is_boolean() && refused->get<bool>()};
    } catch (const std::exception &error) {
        qWarning().noquote() << QStringLiteral("Could not read a scene's recovery copy: ") + QString::fromUtf8(error.what());
        return std::nullopt;
    }
}

void removeRecoveryCopy(const CacheStore &store, const protocol::Uuid &sceneId)
{
    try {
        store.remove(CK::sceneRecovery(sceneId));
    } catch (const std::exception &error) {
        // Left behind, it is offered again at the next start and compared there with the saved text.
        qWarning().noquote() << QStringLiteral("Could not remove a scene's recovery copy: ") + QString::fromUtf8(error.what());
    }
}

} // namespace brevadine::app
