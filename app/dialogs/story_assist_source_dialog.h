// app/dialogs/story_assist_source_dialog.h: asks for the comic script or picture-book manuscript
// that story assist lays out. A script the parser cannot read (a page or panel number beyond 64
// bits) is told under the field and the pasted text stays.
#pragma once

#include "app/dialogs/brevadine_dialog.h"

class QLabel;
class QPlainTextEdit;

namespace brevadine::app {

class StoryAssistSourceDialog : public BrevadineDialog
{
    Q_OBJECT
public:
    StoryAssistSourceDialog(ProviderContainer &container, bool isComic, QWidget *parent);

    [[nodiscard]] QPlainTextEdit *editor() const { return m_editor; }
    [[nodiscard]] QString errorText() const;
    // The text given by "Generate layout"; it outlives the dialog, which deletes itself on closing.
    [[nodiscard]] std::shared_ptr<std::optional<QString>> answer() const { return m_answer; }

private:
    void generate();
    void fitHeight();

    QPlainTextEdit *m_editor;
    QLabel *m_error;
    std::shared_ptr<std::optional<QString>> m_answer = std::make_shared<std::optional<QString>>();
};

// The text exactly as typed, or none when the author cancels or dismisses the dialog. Callers
// treat a white-space-only answer as a cancel.
QCoro::Task<std::optional<QString>> showStoryAssistSourceDialog(ProviderContainer &container, QWidget *parent, bool isComic);

} // namespace brevadine::app
