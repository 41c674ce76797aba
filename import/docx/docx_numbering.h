// import/docx/docx_numbering.h: the numbers Word shows before numbered paragraphs ("Chapter 3: ",
// "2.1 ", "iv. "), worked out from the numbering part as the paragraphs are read in order.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <array>
#include <optional>

namespace pugi {
class xml_node;
}

namespace brevadine::importer {

// A paragraph's place in a list: the list instance and the level within it (0 to 8).
struct NumberingRef
{
    QString numId;
    std::optional<int> level;   // unset: the level whose paragraph style is the paragraph's, else 0
};

// What a list shows before one of its paragraphs.
struct ListMark
{
    QString number;       // "2.1 ", its suffix included; empty for bullets and unnumbered lists
    bool bullet = false;  // a bullet's level: the paragraph is an item of a bulleted list
    int level = 0;        // 0 to 8
};

class DocxNumbering
{
public:
    // An empty or unreadable part numbers nothing.
    [[nodiscard]] static DocxNumbering parse(const QByteArray &numberingPart);

    // Counts the paragraph and gives what is shown before it; nothing for unknown lists. Each
    // call is the next paragraph.
    [[nodiscard]] ListMark next(const NumberingRef &ref, const QString &paragraphStyleId);

private:
    static constexpr int kLevels = 9;
    struct Level
    {
        int start = 1;
        QString format = QStringLiteral("decimal");
        QString text;                       // "%1.", with %n for the count of level n
        QString suffix = QStringLiteral(" ");
        QString paragraphStyle;             // the style this level numbers
        bool legal = false;                 // every number it shows in digits: "1.1.1" under "I."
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
        std::array<std::optional<Level>, kLevels> levels;   // levels of its own in place of the list's
        bool used = false;
    };

    static void readLevel(pugi::xml_node lvl, Level &level);
    [[nodiscard]] static QString formatted(int value, const QString &format);

    QHash<QString, Abstract> m_abstracts;
    QHash<QString, Instance> m_instances;
};

} // namespace brevadine::importer
