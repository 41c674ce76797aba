// app/runner/hunspell_spell_host.h: the desktop runner's side of the spell-check channel, served by
// Hunspell with the system's en_US dictionary. Every call runs on one worker thread of its own
// (a Hunspell object is not safe to share), so a long chapter never stalls the user interface.
// Words the author learns are kept in a file of the user's data folder, one per line; ignored
// words last until the application ends. A missing dictionary answers "isAvailable" with false.
#pragma once

#include "app/platform/method_channel.h"

#include <QCoroTask>
#include <QString>
#include <QVariant>

#include <memory>

class QThreadPool;

namespace brevadine::app {

class HunspellSpellHost
{
public:
    struct Files
    {
        QString affix;          // "en_US.aff"
        QString dictionary;     // "en_US.dic"
        QString learnedWords;   // the author's words, written whole on each new word
    };
    // The system's dictionary and a learned-words file under dataFolder.
    [[nodiscard]] static Files systemFiles(const QString &dataFolder);

    explicit HunspellSpellHost(Files files);
    ~HunspellSpellHost();   // waits for the call the worker is on
    HunspellSpellHost(const HunspellSpellHost &) = delete;
    HunspellSpellHost &operator=(const HunspellSpellHost &) = delete;

    // Answers the channel's methods ("isAvailable", "check", "suggestions", "learnWord", "ignoreWord").
    QCoro::Task<QVariant> handle(QString method, QVariant arguments);
    // Puts the host behind the spell-check channel; the channels keep it alive.
    static void install(PlatformChannels &channels, std::shared_ptr<HunspellSpellHost> host);

    struct Engine;

private:
    std::shared_ptr<Engine> m_engine;
    std::unique_ptr<QThreadPool> m_worker;
};

} // namespace brevadine::app
