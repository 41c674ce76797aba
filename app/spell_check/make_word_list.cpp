// app/spell_check/make_word_list.cpp: the build's tool that turns the system's English word list
// into the built-in dictionary's "en_words.txt": composed (NFC), lower case, one word per line,
// sorted, without repeats. Possessive entries ("cat's") are left out: the checker accepts a
// possessive of any known word. Usage: make_word_list INPUT OUTPUT
#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_word_list INPUT OUTPUT\n");
        return 2;
    }
    QFile input(QFile::decodeName(argv[1]));
    if (!input.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "make_word_list: cannot read %s\n", argv[1]);
        return 1;
    }
    QSet<QString> seen;
    QStringList words;
    for (const QString &line : QString::fromUtf8(input.readAll()).split(u'\n')) {
        const QString word = line.trimmed().normalized(QString::NormalizationForm_C).toLower();
        if (word.size() < 2 || word.endsWith(u"'s") || seen.contains(word))
            continue;
        seen.insert(word);
        words.append(word);
    }
    words.sort();
    QSaveFile output(QFile::decodeName(argv[2]));   // a reader never sees half a list
    if (!output.open(QIODevice::WriteOnly) || output.write((words.join(u'\n') + u'\n').toUtf8()) < 0 || !output.commit()) {
        std::fprintf(stderr, "make_word_list: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
