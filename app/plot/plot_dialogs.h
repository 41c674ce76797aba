// app/plot/plot_dialogs.h: the plot editor's own dialogs, each in the shared frame: a
// one-field prompt, the new-chapter form with its act label, the act-label picker, the choice of
// a part to move a chapter to, and the question about a draft that already holds chapters.
// None writes anything; the editor's commands write what they hand back.
#pragma once

#include "app/dialogs/brevadine_dialog.h"
#include "protocol/records.h"

#include <QAbstractButton>
#include <QStringList>

#include <optional>
#include <vector>

namespace brevadine::app {

class DialogTextField;

// The text typed, trimmed and possibly empty; none for Cancel and the close button.
struct PromptDialog
{
    static QCoro::Task<std::optional<QString>> show(ProviderContainer &container, QWidget *parent, QString title, QString label,
                                                    QString initialValue = {}, QString submitLabel = QStringLiteral("Create"));
};

struct NewChapterData
{
    QString title;                   // trimmed, never empty
    std::optional<QString> actLabel;
};

struct NewChapterDialog
{
    // The act-label drop-down shows only when the list is not empty.
    static QCoro::Task<std::optional<NewChapterData>> show(ProviderContainer &container, QWidget *parent, QStringList actLabels);
};

// One row of a list of choices: a label, a check mark and a tint while selected; Space or Enter
// picks it as a click does.
class LabelOption : public QAbstractButton
{
    Q_OBJECT
public:
    LabelOption(const QString &label, QColor color, bool muted, std::optional<QString> icon = std::nullopt, QWidget *parent = nullptr);
    void setSelected(bool selected);
    [[nodiscard]] bool isSelected() const { return m_selected; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QColor m_color;
    bool m_muted;
    std::optional<QString> m_icon;
    bool m_selected = false;
};

struct ActLabelPickerDialog
{
    // The chosen label, the empty text for "None"; none for Cancel. A current label the template
    // does not hold marks no row and comes back unchanged when nothing is tapped.
    static QCoro::Task<std::optional<QString>> show(ProviderContainer &container, QWidget *parent, std::optional<QString> current,
                                                    QStringList actLabels);
};

struct MovePartChoice
{
    std::optional<protocol::Uuid> partId;   // none: no part
    bool createNew = false;
};

struct MovePartDialog
{
    static QCoro::Task<std::optional<MovePartChoice>> show(ProviderContainer &container, QWidget *parent, QColor accent,
                                                           std::optional<protocol::Uuid> currentPartId, std::vector<protocol::PlotPart> parts);
};

// True for "Replace", false for "Append", none for Cancel and the close button.
struct ExistingChaptersDialog
{
    static QCoro::Task<std::optional<bool>> show(ProviderContainer &container, QWidget *parent, int count, QString draftName);
};

} // namespace brevadine::app
