// export/screenplay/markdown_screenplay_codec.cpp
#include "export/screenplay/markdown_screenplay_codec.h"

#include "export/screenplay/script_lines.h"

#include <QStringList>

namespace brevadine::screenplay {

namespace {

using Type = ScriptElementType;

// Reads and writes scripts whose line prefixes name the block type. decode looks at each line's
// prefix: a marked line becomes a block at once, while unmarked lines gather in a list until a
// blank or marked line turns them into one action block. encode drops blank blocks and puts this
// function's prefix before the others. Ids are neither written nor read, so a script read back is
// numbered afresh.
QString markdownScreenplayCodecWrittenLine(const ScriptBlock &block, const QString &text)
{
    switch (block.type) {
    case Type::sceneHeading:
        return QStringLiteral("# ") + text;
    case Type::character:
        return QStringLiteral("## ") + text.toUpper();
    case Type::dialogue:
        return QStringLiteral("> ") + text;
    case Type::transition:
        return QStringLiteral("@ ") + text;
    case Type::parenthetical:
        // Both ends are checked because decode asks for both: "beat" becomes "(beat)", and
        // "(beat)" stays as it is.
        return text.startsWith(u'(') && text.endsWith(u')') ? text : u'(' + text + u')';
    // Types without a mark, centred text among them, go out as plain text, so their type is not
    // kept.
    default:
        return text;
    }
}

} // namespace

ScriptDocument MarkdownScreenplayCodec::decode(const QString &text)
{
    QList<ScriptBlock> blocks;
    // The number is the list's size plus one, taken before the block is added. Ids stay unique
    // because blocks are only ever appended.
    const auto make = [&](Type type, const QString &blockText) {
        blocks.push_back(ScriptBlock{QStringLiteral("md-") + QString::number(blocks.size() + 1), type, blockText, {}});
    };
    QStringList pending;
    // Has to run before a marked line makes its block, or the action above it would land after it.
    // With nothing gathered it makes no block.
    const auto flushAction = [&] {
        const QString action = pending.join(u'\n').trimmed();
        if (!action.isEmpty())
            make(Type::action, action);
        pending.clear();
    };
    for (const QString &rawLine : scriptLines(text)) {
        const QString raw = trimmedEnd(rawLine);
        const QString line = raw.trimmed();
        if (line.isEmpty()) {
            flushAction();
        } else if (line.startsWith(QStringLiteral("---")) || line.startsWith(QStringLiteral("```"))) {
            continue;   // a fence: the action paragraph around it goes on
        } else if (line.startsWith(QStringLiteral("# "))) {
            flushAction();
            make(Type::sceneHeading, line.mid(2));
        } else if (line.startsWith(QStringLiteral("## "))) {
            flushAction();
            make(Type::character, line.mid(3).toUpper());
        } else if (line.startsWith(QStringLiteral("> "))) {
            flushAction();
            make(Type::dialogue, line.mid(2).trimmed());
        } else if (line.startsWith(QStringLiteral("@ "))) {
            flushAction();
            make(Type::transition, line.mid(2).trimmed());
        } else if (line.startsWith(u'(') && line.endsWith(u')')) {
            flushAction();
            // The parentheses stay in the text, unlike the other marks.
            make(Type::parenthetical, line);
        } else {
            pending.push_back(raw);
        }
    }
    // The last paragraph may have no blank line after it.
    flushAction();
    return ScriptDocument{ScriptFormatProfile::screen, std::move(blocks)};
}

QString MarkdownScreenplayCodec::encode(const ScriptDocument &document)
{
    QStringList out;
    for (const ScriptBlock &block : document.blocks) {
        const QString text = block.text.trimmed();
        if (text.isEmpty())
            continue;
        // Written before a block, not after it, so a skipped block leaves no double gap.
        if (!out.isEmpty())
            out << QString();
        out << markdownScreenplayCodecWrittenLine(block, text);
    }
    return out.join(u'\n').trimmed() + u'\n';
}

} // namespace brevadine::screenplay
