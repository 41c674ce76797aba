// server/ai/ai_writing_methods.cpp: the writing assistant, the chat, the AI editor and the
// manuscript analysis. Each reads what the caller may read in one step, asks the provider with
// no transaction open, and answers with the model's text: nothing of it is stored.
#include "server/ai/ai_methods.h"

#include "protocol/methods.h"
#include "server/ai/ai_keys.h"
#include "server/ai/ai_prompts.h"
#include "server/ai/ai_requests.h"
#include "server/dispatch/dispatcher.h"
#include "server/manuscript/access.h"
#include "server/manuscript/manuscript_tree.h"

#include <set>

namespace brevadine::server {

using namespace protocol;
namespace aiGenerate = protocol::methods::aiGenerate;
namespace aiChat = protocol::methods::aiChat;
namespace aiEditor = protocol::methods::aiEditor;
namespace manuscriptAnalysis = protocol::methods::manuscriptAnalysis;

namespace {

// Registers four step-wise calls that share one course: a read step checks access, gathers records
// and leaves a Request holding the routed endpoint and the finished prompt, then the provider is
// awaited outside that step. The helpers turn records into prompt text: notes and world entries
// for a scene, the saved text of a scene, and the joined chapters of a book. Generation and chat
// answer with the reply as it is, while the editor and the analysis pass it through jsonObjectIn,
// so a reply without an object fails the call.
constexpr qsizetype kSceneTextKept = 12'000;   // the end of the scene, nearest the caret
constexpr qsizetype kEditorTextKept = kAnalysisBudget;
constexpr size_t kChatTurnsKept = 20;

// A provider request as the read step leaves it.
struct Request
{
    // Both are held by value, so the request after the read step needs nothing from the store.
    ModelEndpoint endpoint;
    QString prompt;
};

// The scene's synopsis and notes and the world entries its text names.
QString storyNotesOf(const RecordStore &records, const Scene &scene)
{
    std::vector<WorldNode> named;
    std::set<Uuid> seen;
    // A scene may mention the same entry more than once; the set lets only the first mention
    // through, so entries keep the order of first mention. A mention whose entry can't be found is
    // skipped.
    for (const WorldNodeMention &mention : records.children<WorldNodeMention>(scene.id))
        if (seen.insert(mention.worldNodeId).second)
            if (std::optional<WorldNode> node = records.find<WorldNode>(mention.worldNodeId))
                named.push_back(std::move(*node));
    const QString notes = sceneNotesOf(scene);
    const QString bible = storyBibleOf(named);
    // The line break goes in only between two filled parts; with one part empty the sum is just
    // the other, and with both empty the result is empty.
    return notes.isEmpty() || bible.isEmpty() ? notes + bible : notes + u'\n' + bible;
}

// The scene's text as last saved, plain; empty before its first save.
QString savedTextOf(const RecordStore &records, const Scene &scene)
{
    const std::optional<SceneContent> content = records.find<SceneContent>(scene.contentId);
    // Content that was found but holds no value counts as empty text, the same as no content
    // record.
    return content ? plainTextOf(content->content.value_or(QString())).trimmed() : QString();
}

// The book's active draft (else its first) as text: chapter headings and the scenes' plain text,
// up to the analysis budget.
BookText bookTextOf(const RecordStore &records, const Book &book)
{
    BookText text{.title = book.title, .genre = book.genre.value_or(QString())};
    const std::vector<Draft> drafts = records.children<Draft>(book.id);
    const auto active = std::ranges::find_if(drafts, &Draft::isActive);
    // The pointer refers into `drafts`, so that vector has to stay alive and unchanged while the
    // chapters are read. A book without drafts returns here with empty text, which analyzeBook
    // refuses.
    const Draft *draft = active != drafts.end() ? &*active : drafts.empty() ? nullptr : &drafts.front();
    if (!draft)
        return text;
    for (const Chapter &chapter : records.children<Chapter>(draft->id)) {
        QString part = QStringLiteral("\n## ") + chapter.title + u'\n';
        for (const Scene &scene : records.children<Scene>(chapter.id))
            if (const QString plain = savedTextOf(records, scene); !plain.isEmpty())
                part += plain + u'\n';
        // The part that crosses the budget is cut to fill it exactly, and later chapters are not
        // read. With 59,990 characters gathered, a part of 50 adds its first 10 and sets `cut`; a
        // part of exactly 10 still fits and leaves `cut` false.
        if (text.text.size() + part.size() > kAnalysisBudget) {
            text.text += part.left(kAnalysisBudget - text.text.size());
            text.cut = true;
            break;
        }
        text.text += part;
    }
    return text;
}

} // namespace

void addAiWritingMethods(Dispatcher &dispatcher, RecordStore &records, AiKeys &keys, ModelClient &models)
{
    dispatcher.onSteps<aiGenerate::generate>(
        [&records, &keys, &models](CallSteps &steps, aiGenerate::generate::Args args) -> QCoro::Task<QString> {
            // `args` is a by-value parameter and lives in the coroutine's frame, so the step may
            // capture it by reference: the step is awaited before the frame goes on.
            Request request = co_await steps.read([&](CallContext &call) {
                const Scene scene = requireRecord<Scene>(records, call, args.sceneId, Act::Read);
                // This text comes from the call itself, not from the saved scene, so the provider
                // sees what the caller sent.
                const QString sceneText = args.sceneText.right(kSceneTextKept);
                return Request{keys.route(call.identity().profileId, args.platform, AiNeed::Text),
                               generatePrompt(args.mode, args.selectedText, sceneText, args.tone, storyNotesOf(records, scene))};
            });
            QString text = co_await askForText(models, request.endpoint, request.prompt, 2048);
            co_return text;
        });

    dispatcher.onSteps<aiChat::chat>([&records, &keys, &models](CallSteps &steps, aiChat::chat::Args args) -> QCoro::Task<QString> {
        // Refused before the read step, so an empty history reaches neither the records nor the
        // provider.
        if (args.history.empty())
            throw CallFailure::badRequest(QStringLiteral("The chat has no message to answer"));
        Request request = co_await steps.read([&](CallContext &call) {
            QString storyNotes;
            QString sceneText;
            std::optional<Uuid> projectId;
            if (args.sceneId) {
                const Scene scene = requireRecord<Scene>(records, call, *args.sceneId, Act::Read);
                storyNotes = storyNotesOf(records, scene);
                sceneText = savedTextOf(records, scene).right(kSceneTextKept);
                projectId = records.placeOf(scene.id)->projectId;
            }
            // A character can be given without a scene; then there is no project to compare with
            // and read access to the entry is enough. With a scene, both must belong to the same
            // project, so one project's canon isn't mixed with another's character.
            std::optional<WorldNode> persona;
            if (args.characterNodeId) {
                persona = requireRecord<WorldNode>(records, call, *args.characterNodeId, Act::Read);
                if (projectId && persona->projectId != *projectId)
                    throw CallFailure::badRequest(QStringLiteral("The character is not of the scene's project"));
            }
            // The latest turns are kept: of 27 messages `from` is 7, and messages 7 to 26 go into
            // the prompt. With 20 or fewer it stays 0, which also keeps the unsigned subtraction
            // from wrapping.
            const size_t from = args.history.size() > kChatTurnsKept ? args.history.size() - kChatTurnsKept : 0;
            const std::vector<AiChatMessage> recent(args.history.begin() + qsizetype(from), args.history.end());
            return Request{keys.route(call.identity().profileId, args.platform, AiNeed::Text), chatPrompt(recent, storyNotes, sceneText, persona)};
        });
        QString reply = co_await askForText(models, request.endpoint, request.prompt, 1024);
        co_return reply;
    });

    dispatcher.onSteps<aiEditor::analyzeText>(
        [&records, &keys, &models](CallSteps &steps, aiEditor::analyzeText::Args args) -> QCoro::Task<QString> {
            if (args.text.trimmed().isEmpty())
                throw CallFailure::badRequest(QStringLiteral("There is no text to review"));
            // The scene is looked up only to check that the caller may read it; the text under
            // review is the one in the call.
            Request request = co_await steps.read([&](CallContext &call) {
                if (args.sceneId)
                    (void)requireRecord<Scene>(records, call, *args.sceneId, Act::Read);
                QStringList focus;
                for (const QString &area : args.focusAreas)
                    if (!area.trimmed().isEmpty())
                        focus.append(area.trimmed());
                // A long text keeps its beginning here, unlike the scene text of the assistant and
                // the chat, which keeps its end.
                return Request{keys.route(call.identity().profileId, args.platform, AiNeed::Text),
                               editorPrompt(args.text.left(kEditorTextKept), focus, args.genreContext.trimmed())};
            });
            const QString reply = co_await askForText(models, request.endpoint, request.prompt, 4096);
            co_return jsonObjectIn(reply);
        });

    dispatcher.onSteps<manuscriptAnalysis::analyzeBook>(
        [&records, &keys, &models](CallSteps &steps, manuscriptAnalysis::analyzeBook::Args args) -> QCoro::Task<QString> {
            Request request = co_await steps.read([&](CallContext &call) {
                const Book book = requireRecord<Book>(records, call, args.bookId, Act::Read);
                const BookText text = bookTextOf(records, book);
                // Checked inside the read step, so an empty book fails before a provider is routed
                // or asked.
                if (text.text.trimmed().isEmpty())
                    throw CallFailure::badRequest(QStringLiteral("The book has no text to analyze yet"));
                return Request{keys.route(call.identity().profileId, args.platform, AiNeed::Text), analysisPrompt(text)};
            });
            const QString reply = co_await askForText(models, request.endpoint, request.prompt, 4096);
            co_return jsonObjectIn(reply);
        });
}

} // namespace brevadine::server
