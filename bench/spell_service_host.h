// bench/spell_service_host.h: the spell-check service as the application has it, for the
// benchmarks that check with it: Hunspell behind the channel, or the built-in dictionary alone;
// and the words of its list that their texts are written in.
#pragma once

#include "app/runner/hunspell_spell_host.h"
#include "app/spell_check/spell_check_service.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace brevadine::bench {

// The built-in list's words of three to nine letters, without apostrophes.
inline QStringList listWords()
{
    QFile file(QStringLiteral(BREVADINE_WORD_LIST));
    file.open(QIODevice::ReadOnly);
    QStringList words = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    words.removeIf([](const QString &word) { return word.size() < 3 || word.size() > 9 || word.contains(u'\''); });
    return words;
}

struct SpellServiceHost
{
    explicit SpellServiceHost(bool hunspell)
    {
        using namespace brevadine::app;
        if (hunspell)
            HunspellSpellHost::install(*channels, std::make_shared<HunspellSpellHost>(HunspellSpellHost::systemFiles(folder.path())));
        service = std::make_shared<SpellCheckService>(MethodChannel(channels, QString::fromLatin1(kSpellCheckChannel)), dictionary);
    }
    QTemporaryDir folder;   // Hunspell's own word list, empty
    std::shared_ptr<app::PlatformChannels> channels = std::make_shared<app::PlatformChannels>();
    std::shared_ptr<app::DictionarySpellChecker> dictionary =
        std::make_shared<app::DictionarySpellChecker>(QStringLiteral(BREVADINE_WORD_LIST), nullptr);
    std::shared_ptr<app::SpellCheckService> service;
};

} // namespace brevadine::bench
