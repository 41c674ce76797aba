// app/writing_panels/deadline_card.h: the writing deadline of the goals panel, kept per project
// on this device ("deadline_date_" and "deadline_target_" followed by the project's id, or by
// "global" without a project): a "Set a deadline" button, or the words a day still needed, the
// days left and the words to go. It reads the preferences once, when it is made.
#pragma once

#include "app/providers/providers.h"
#include "app/writing_panels/toolbar_look.h"

#include <QCoroTask>
#include <QDate>
#include <QWidget>

#include <optional>

class QLabel;

namespace brevadine::app {

class ActionButton;
class GlyphLabelButton;
class PanelCard;

class DeadlineCard : public QWidget
{
    Q_OBJECT
public:
    DeadlineCard(ProviderContainer &container, const ToolbarLook &look, QWidget *parent = nullptr);

    // The project's id, or "global"; worked out anew at every read and write.
    [[nodiscard]] QString scope() const;
    [[nodiscard]] QString dateKey() const { return QStringLiteral("deadline_date_") + scope(); }
    [[nodiscard]] QString targetKey() const { return QStringLiteral("deadline_target_") + scope(); }

    [[nodiscard]] bool isLoaded() const { return m_loaded; }
    [[nodiscard]] std::optional<QDate> deadline() const { return m_deadline; }
    [[nodiscard]] std::optional<qint64> target() const { return m_target; }
    [[nodiscard]] GlyphLabelButton *setButton() const { return m_set; }
    [[nodiscard]] ActionButton *editButton() const { return m_edit; }
    [[nodiscard]] ActionButton *clearButton() const { return m_clear; }
    [[nodiscard]] QString headline() const;
    [[nodiscard]] QString summary() const;

    // The picker, then the target; both stored only when the target reads as more than 0.
    QCoro::Task<> edit();
    QCoro::Task<> clear();

private:
    QCoro::Task<> load();
    void refresh();
    [[nodiscard]] QDate today() const;
    [[nodiscard]] qint64 written() const;

    ProviderContainer &m_container;
    ToolbarLook m_look;
    bool m_loaded = false;
    std::optional<QDate> m_deadline;
    std::optional<qint64> m_target;
    GlyphLabelButton *m_set;
    PanelCard *m_box;
    QLabel *m_headline;
    QLabel *m_summary;
    ActionButton *m_edit;
    ActionButton *m_clear;
    Subscription m_words;
};

// The "Target word count" dialog: the number typed (grouped digits read too), or none when cancelled
// or dismissed. A text that is not a whole number above 0 is refused under the field.
QCoro::Task<std::optional<qint64>> askDeadlineTarget(ProviderContainer &container, QWidget *over, qint64 initial);

} // namespace brevadine::app
