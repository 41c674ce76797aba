// app/dialogs/story_assist_source_dialog.cpp
#include "app/dialogs/story_assist_source_dialog.h"

#include "app/story_assist/story_beats.h"
#include "protocol/errors.h"

#include <algorithm>

#include <QLabel>
#include <QTextDocument>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QVBoxLayout>

namespace brevadine::app {
namespace {
// Asks for a pasted script or manuscript, parses it once as a trial, and hands back the raw text
// rather than the parsed form. The answer travels through a shared optional: generate() fills it
// before closing with true, and the coroutine at the end of the file takes its own share before it
// waits and reads it afterwards. A FormatError keeps the dialog open with a message under the
// field. The editor's height follows its number of paragraphs, and refit() is called whenever that
// height or the message changes.
constexpr int kFieldWidth = 480;
constexpr int kMinLines = 8;
constexpr int kMaxLines = 16;
} // namespace

// isComic picks only the title and the placeholder; generate() makes the same parser call for both
// kinds of text.
StoryAssistSourceDialog::StoryAssistSourceDialog(ProviderContainer &container, bool isComic, QWidget *parent)
    : BrevadineDialog(container, isComic ? tr("Paste a comic script") : tr("Paste a manuscript"), kFieldWidth + 48, parent),
      m_editor(new QPlainTextEdit), m_error(new QLabel)
{
    m_editor->setObjectName(QStringLiteral("storySourceText"));
    m_editor->setPlaceholderText(isComic ? QStringLiteral("[PAGE 1]\n[PANEL 1]\nHero: Dialogue line\n// An illustration note\n\n[PAGE 2]\n...")
                                         : QStringLiteral("Once upon a time there was a fox.\n\nThe fox found a lantern…"));
    m_editor->setFixedWidth(kFieldWidth);
    m_editor->setTabChangesFocus(true);   // Tab leaves the field for the buttons, as in every other form
    m_editor->setStyleSheet(QStringLiteral("QPlainTextEdit { border: 1px solid %1; border-radius: 8px; padding: 6px; background: %2; color: %3; }"
                                           "QPlainTextEdit:focus { border: 2px solid %4; }")
                                .arg(theme().fieldBorder.name(), theme().fieldFill.name(), theme().onSurface.name(), theme().fieldFocusedBorder.name()));
    m_error->setObjectName(QStringLiteral("storySourceError"));
    m_error->setWordWrap(true);
    m_error->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(theme().error.name()));
    m_error->hide();

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(6);
    column->addWidget(m_editor);
    column->addWidget(m_error);
    setContent(body);
    setFirstFocus(m_editor);
    // The first height is set by hand, because blockCountChanged reports only later changes.
    fitHeight();
    connect(m_editor, &QPlainTextEdit::blockCountChanged, this, [this] { fitHeight(); });

    DialogButton *cancel = addAction(tr("Cancel"), false);
    DialogButton *generate = addAction(tr("Generate layout"), true);
    connect(cancel, &QPushButton::clicked, this, [this] { closeWith(std::nullopt); });
    // The local button is also called generate, so the method has to be reached through this->.
    connect(generate, &QPushButton::clicked, this, [this] { this->generate(); });
}

// isHidden() tells whether the label itself was hidden, so the answer is right even while the
// dialog is not on screen.
QString StoryAssistSourceDialog::errorText() const { return m_error->isHidden() ? QString() : m_error->text(); }

// Eight lines high, growing with the text to sixteen, then scrolling.
void StoryAssistSourceDialog::fitHeight()
{
    // Blocks are paragraphs, so a long line that wraps still counts as one. 3 blocks give 8 lines,
    // 12 give 12 and 40 give 16.
    const int lines = std::clamp(m_editor->blockCount(), kMinLines, kMaxLines);
    const int height = m_editor->fontMetrics().lineSpacing() * lines + 2 * int(m_editor->document()->documentMargin()) + 16;
    if (m_editor->height() == height)
        return;
    m_editor->setFixedHeight(height);
    refit();
}

void StoryAssistSourceDialog::generate()
{
    const QString text = m_editor->toPlainText();
    // The parsed result is thrown away; the call is made only to see whether it throws. Exceptions
    // other than FormatError are not caught here.
    try {
        (void)StoryBeatParser::parseFreeformText(text);
    } catch (const protocol::FormatError &error) {
        m_error->setText(tr("This script cannot be laid out: ") + error.message());
        m_error->show();
        refit();
        return;   // the pasted text stays for the author to mend
    }
    *m_answer = text;
    closeWith(true);
}

QCoro::Task<std::optional<QString>> showStoryAssistSourceDialog(ProviderContainer &container, QWidget *parent, bool isComic)
{
    auto *dialog = new StoryAssistSourceDialog(container, isComic, parent);
    // This share is taken before the wait, since the dialog pointer must not be used after it.
    const std::shared_ptr<std::optional<QString>> answer = dialog->answer();
    const BrevadineDialog::Result result = co_await dialog->run();
    // Both an empty result (Cancel) and a false one count as no answer.
    if (!result || !*result)
        co_return std::nullopt;
    co_return *answer;
}

} // namespace brevadine::app
