// app/import/section_plans.cpp
#include "app/import/section_plans.h"

#include "import/import_limits.h"
#include "import/text/delta_ops.h"

#include <QJsonArray>
#include <QtConcurrent/QtConcurrentMap>
#include <QJsonDocument>

namespace brevadine::app {

using importer::DocxSection;
using importer::MarkdownParser;
using importer::ParsedSection;
using importer::SectionKind;

QString quoted(const QString &text)
{
    return u'"' + text + u'"';
}

namespace {

SectionPlan planOfDocxSection(const DocxSection &section)
{
    const ImportContent content{section.deltaJson, section.wordCount(), section.charCount()};
    SectionPlan plan{.title = section.title, .kind = section.kind};
    plan.gathered = SceneToMake{section.title, content, quoted(section.title)};
    if (section.kind == SectionKind::chapter) {
        // A chapter heading followed at once by the next heading has no scene of its own.
        if (content.words >= 1)
            plan.ownScenes.push_back(SceneToMake{section.title, content, quoted(section.title) + QStringLiteral(" (content)")});
    } else {
        plan.ownScenes.push_back(plan.gathered);   // saved even when it is only a line end
    }
    return plan;
}

} // namespace

// Each section's plan is its own: a long book's are made on all the cores there are.
std::vector<SectionPlan> docxPlans(const std::vector<DocxSection> &sections)
{
    return QtConcurrent::blockingMapped<std::vector<SectionPlan>>(sections, planOfDocxSection);
}

namespace {

std::vector<QString> nonBlankPieces(const QString &text)
{
    std::vector<QString> pieces;
    for (const QString &piece : MarkdownParser::splitOnHr(text))
        if (!piece.trimmed().isEmpty())
            pieces.push_back(piece);
    return pieces;
}

SectionPlan planOfMarkdownSection(const ParsedSection &section)
{
    SectionPlan plan{.title = section.title, .kind = section.kind};
    std::vector<QString> pieces = section.text.isEmpty() ? std::vector<QString>() : nonBlankPieces(section.text);
    if (section.kind == SectionKind::chapter) {
        for (size_t i = 0; i < pieces.size(); ++i) {
            const QString title = pieces.size() == 1 ? section.title : QStringLiteral("Scene %1").arg(i + 1);
            plan.ownScenes.push_back(SceneToMake{title, markdownContent(pieces[i]), quoted(title)});
        }
    } else {
        if (pieces.empty())
            pieces.emplace_back();   // an empty section still gives one scene
        for (size_t i = 0; i < pieces.size(); ++i) {
            const QString title = pieces.size() == 1 ? section.title : QStringLiteral("%1 (%2)").arg(section.title).arg(i + 1);
            plan.ownScenes.push_back(SceneToMake{title, markdownContent(pieces[i]), quoted(title)});
        }
    }
    // A chapter is never gathered into another: only a scene section needs its whole text.
    if (section.kind == SectionKind::chapter) {
        plan.gathered = SceneToMake{section.title, std::nullopt, quoted(section.title)};
        return plan;
    }
    // A text of one piece is saved whole as it is saved alone: converted once, not twice.
    const bool onePiece = pieces.size() == 1 && pieces.front() == section.text && !plan.ownScenes.empty();
    plan.gathered = SceneToMake{section.title, onePiece ? plan.ownScenes.front().content : markdownContent(section.text, true),
                                quoted(section.title)};
    return plan;
}

} // namespace

std::vector<SectionPlan> markdownPlans(const std::vector<ParsedSection> &sections)
{
    return QtConcurrent::blockingMapped<std::vector<SectionPlan>>(sections, planOfMarkdownSection);
}

std::optional<ImportContent> markdownContent(const QString &markdown, bool whole)
{
    if (markdown.trimmed().isEmpty())
        return std::nullopt;
    // Counted in the text the scene will hold: a comment, a link's address or a tag the
    // conversion leaves out is no word of the book.
    // Counted from the operations before they are written: a book's text is not read back from JSON.
    const std::vector<importer::InsertOp> ops = MarkdownParser::toRichOps(markdown, whole);
    ImportContent content{.delta = importer::deltaJson(ops)};
    QString plain;
    for (const importer::InsertOp &op : ops)
        if (!whole || op.text != QLatin1String("* * *"))   // a kept scene break is no word of the scene
            plain += op.text;
    content.words = importer::countWords(plain);
    content.chars = importer::countNonSpace(plain);
    return content;
}

bool fitsOneSceneSave(const QString &deltaJson)
{
    constexpr qint64 kRequestRoom = 4096;   // the call's name, ids and counts around the text
    if (qint64(deltaJson.size()) * 6 + kRequestRoom <= importer::kMaxSceneSaveBytes)
        return true;   // even escaped whole, each character as \u00XX
    const qint64 carried = QJsonDocument(QJsonArray{deltaJson}).toJson(QJsonDocument::Compact).size();
    return carried + kRequestRoom <= importer::kMaxSceneSaveBytes;
}

QString shortCount(qint64 n)
{
    if (n >= 1000)
        return QString::number(double(n) / 1000, 'f', 1) + u'k';
    return QString::number(n);
}

} // namespace brevadine::app
