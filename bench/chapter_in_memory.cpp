// bench/chapter_in_memory.cpp
#include "bench/chapter_in_memory.h"

#include "app/state/preference_store.h"
#include "richtext/controller/shared_clipboard.h"

#include <algorithm>

namespace brevadine::bench {

using namespace brevadine::app;

namespace {
// Builds a chapter of generated scenes and puts their texts behind overridden providers, so a
// DocumentEditor loads them without a store or network. The constructor prepares all texts and
// overrides, open() shows an editor on them, and allLoaded() tells when the event loop has brought
// every scene in. The ChapterInMemory must outlive the editors it opens, since they hold a pointer
// to its container.
const QString kSentence = QStringLiteral("The rain kept on against the window while she wrote on. ");   // 11 words
} // namespace

QString sceneText(int scene, int wordCount)
{
    common::Json operations = common::Json::array();
    int words = 0;
    // Sentences are added whole, so the count rounds up to a multiple of 11: asking for 100 words
    // gives 110, as one paragraph of nine sentences and one of a single sentence. Zero gives an
    // empty array.
    while (words < wordCount) {
        for (int s = 0; s < 9 && words < wordCount; ++s, words += 11) {
            common::Json op{{"insert", kSentence.toStdString()}};
            // s restarts with each paragraph, so scene 0 has its first sentence in italics, scene
            // 2 its ninth, and scene 1 none.
            if ((s + scene) % 10 == 0)
                op["attributes"] = common::Json{{"italic", true}};
            operations.push_back(op);
        }
        operations.push_back(common::Json{{"insert", "\n"}});
    }
    return QString::fromStdString(operations.dump());
}

QString scenePlainText(int wordCount)
{
    QString text;
    int words = 0;
    // Must keep the same loop as sceneText, so that both give equal words and breaks for the same
    // count.
    while (words < wordCount) {
        for (int s = 0; s < 9 && words < wordCount; ++s, words += 11)
            text += kSentence;
        text += u'\n';
    }
    return text;
}

ChapterInMemory::ChapterInMemory(int scenes, int wordsPerScene)
{
    m_container.overrideWithValue(preferenceStoreProvider,
                                  PreferenceStore::settingsFile(m_prefs.filePath(QStringLiteral("prefs.ini"))));
    m_chapter.id = protocol::Uuid::random();
    m_chapter.title = QStringLiteral("The Long Rain");
    m_chapter.chapterNumber = 1;
    m_chapter.scenes.emplace();
    for (int index = 0; index < scenes; ++index) {
        protocol::Scene scene;
        scene.id = protocol::Uuid::random();
        scene.title = QStringLiteral("Scene %1").arg(index + 1);
        m_chapter.scenes->push_back(scene);
        const std::optional<QString> text = sceneText(index, wordsPerScene);
        // The text is built beforehand and captured by value, so a load doesn't pay for making it.
        // A deque leaves earlier providers in place as it grows.
        m_contents.emplace_back(QStringLiteral("benchContent"), [text](Ref) -> QCoro::Task<std::optional<QString>> { co_return text; });
        m_container.overrideWith(sceneContentProvider(OptionalId(scene.id)), m_contents.back());
        m_contents.emplace_back(QStringLiteral("benchStamp"), [](Ref) -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; });
        m_container.overrideWith(sceneLastUpdatedProvider(OptionalId(scene.id)), m_contents.back());
    }
}

std::unique_ptr<DocumentEditor> ChapterInMemory::open(QSize size)
{
    DocumentEditorServices services{
        .container = &m_container,
        .clipboard = std::make_shared<richtext::SharedClipboard>(),
        .saveContent = [](ProviderContainer &, protocol::Uuid, QString, qint64, qint64, qint64)
            -> QCoro::Task<std::optional<protocol::Timestamp>> { co_return protocol::Timestamp::now(); },
        .checkSpelling = [](QString) -> QCoro::Task<SpellRanges> { co_return SpellRanges(); }};
    DocumentEditorInputs inputs{.chapter = m_chapter};
    auto view = std::make_unique<DocumentEditor>(std::move(services), std::move(inputs));
    view->resize(size);
    view->show();
    return view;
}

bool ChapterInMemory::allLoaded(DocumentEditor &view) const
{
    // True at once for a chapter of no scenes; otherwise the caller must keep processing events
    // between calls.
    return std::ranges::all_of(*m_chapter.scenes, [&](const protocol::Scene &scene) { return view.state().isLoaded(scene.id); });
}

} // namespace brevadine::bench
