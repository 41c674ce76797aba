// import/docx/docx_numbering.h: the numbers Word shows before numbered paragraphs ("Chapter 3: ",
// "2.1 ", "iv. "), worked out from the numbering part as the paragraphs are read in order.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <array>
#include <optional>

namespace brevadine::importer {

// A paragraph's place in a list: the list instance and the level within it (0 to 8).
struct NumberingRef
{
    QString numId;
    std::optional<int> level;   // unset: the level whose paragraph style is the paragraph's, else 0
};

class DocxNumbering
{
public:
    // An empty or unreadable part numbers nothing.
    [[nodiscard]] static DocxNumbering parse(const QByteArray &numberingPart);

    // Counts the paragraph and gives the text shown before it, its suffix included; empty for
    // bullets, lists without a number and unknown lists. Each call is the next paragraph.
    [[nodiscard]] QString next(const NumberingRef &ref, const QString &paragraphStyleId);

private:
    static constexpr int kLevels = 9;
    struct Level
    {
        int start = 1;
        QString format = QStringLiteral("decimal");
        QString text;                       // "%1.", with %n for the count of level n
        QString suffix = QStringLiteral(" ");
        QString paragraphStyle;             // the style this level numbers
    };
    struct Abstract
    {
        std::array<Level, kLevels> levels;
        std::array<std::optional<int>, kLevels> counts;   // unset until the level is first used
    };
    struct Instance
    {
        QString abstractId;
        QHash<int, int> startOverrides;     // level to the number it starts again from
        bool used = false;
    };

    [[nodiscard]] static QString formatted(int value, const QString &format);

    QHash<QString, Abstract> m_abstracts;
    QHash<QString, Instance> m_instances;
};

} // namespace brevadine::importer
