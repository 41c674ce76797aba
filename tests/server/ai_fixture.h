// tests/server/ai_fixture.h: the server with a fake model provider behind its AI platforms:
// OpenAI and Anthropic at the fake's address, Anthropic also the default provider with a key of
// the server's own, and time limits short enough for a test. The server is started again with
// these options before anyone registers, on the same data folder.
#pragma once

#include "tests/server/author_fixtures.h"
#include "server/storage/database.h"
#include "tests/support/fake_model_provider.h"

#include <QDir>

namespace brevadine::server::testing {

using brevadine::testing::FakeModelProvider;

inline const QString kDefaultKey = QStringLiteral("server-default-key-5150");

inline ServerOptions withFakeProvider(ServerOptions options, const FakeModelProvider &fake, bool withDefault = true,
                                     std::chrono::milliseconds generationLimit = std::chrono::seconds(3))
{
    options.ai.providers = {{AiPlatform::openAi, fake.baseUrl()}, {AiPlatform::anthropic, fake.baseUrl() + QStringLiteral("/v1/")}};
    options.ai.models = {{AiPlatform::openAi, QStringLiteral("fake-gpt")}, {AiPlatform::anthropic, QStringLiteral("fake-claude")}};
    options.ai.imageModels = {{AiPlatform::openAi, QStringLiteral("fake-image")}};
    if (withDefault) {
        options.ai.defaultPlatform = AiPlatform::anthropic;
        options.ai.defaultKey = kDefaultKey;
    }
    options.ai.listLimit = std::chrono::seconds(3);
    options.ai.generationLimit = generationLimit;
    options.logLevel = LogLevel::Debug;   // the tests search the log for keys
    return options;
}

template<typename Base>
class WithFakeProvider : public Base
{
protected:
    void SetUp() override
    {
        if (!this->store.missing()) {
            ServerOptions options = withFakeProvider(this->server->options(), fake, m_withDefault, m_generationLimit);
            options.ai.requestsPerProvider = m_requestsPerProvider;
            options.ai.queueLimit = m_queueLimit;
            this->restartOnTheSamePort(options);
        }
        Base::SetUp();
    }

    // Both before SetUp, from the fixture's constructor.
    void withoutDefaultProvider() { m_withDefault = false; }
    void setGenerationLimit(std::chrono::milliseconds limit) { m_generationLimit = limit; }
    void setRequestLine(int requestsPerProvider, std::chrono::milliseconds queueLimit)
    {
        m_requestsPerProvider = requestsPerProvider;
        m_queueLimit = queueLimit;
    }

    // Every file of the data folder, the database's and the log included.
    [[nodiscard]] QByteArray everythingStored() const
    {
        QByteArray all;
        QDir folder(this->dir.path());
        for (const QFileInfo &entry : folder.entryInfoList(QDir::Files)) {
            QFile file(entry.filePath());
            if (file.open(QIODevice::ReadOnly))
                all += file.readAll();
        }
        QSqlQuery rows = this->server->database().run(QStringLiteral("SELECT body FROM records"));
        while (rows.next())
            all += rows.value(0).toString().toUtf8();
        return all;
    }

    FakeModelProvider fake;

private:
    bool m_withDefault = true;
    std::chrono::milliseconds m_generationLimit = std::chrono::seconds(3);
    int m_requestsPerProvider = AiOptions().requestsPerProvider;
    std::chrono::milliseconds m_queueLimit = AiOptions().queueLimit;
};

} // namespace brevadine::server::testing
