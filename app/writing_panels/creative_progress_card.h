// app/writing_panels/creative_progress_card.h: a creative document's progress in one line (its
// units and words against their targets) and the "Progress targets" dialog behind its pencil. The
// card loads and saves nothing itself: its owner gives it the snapshot and the save, and hands it
// the next snapshot once the save refreshed it.
#pragma once

#include "app/providers/providers.h"
#include "protocol/records.h"

#include <QCoroTask>
#include <QFrame>

#include <functional>
#include <optional>

class QAbstractButton;
class QLabel;

namespace brevadine::app {

class ActionButton;

// "panels" for panels, else "pages"; "panel" or "page" for a count of one.
[[nodiscard]] QString creativeUnitWord(protocol::CreativeUnitKind kind, qint64 count = 0);
// "3 / 10 pages" or "3 pages" ("1 page"); "1200 / 5000 words" or "1200 words": plain digits.
[[nodiscard]] QString creativeUnitsText(const protocol::CreativeProgressSnapshot &snapshot);
[[nodiscard]] QString creativeWordsText(const protocol::CreativeProgressSnapshot &snapshot);

// What "Save" hands on; a target of none asks for no target of that kind.
struct CreativeTargets
{
    std::optional<qint64> wordTarget;
    std::optional<qint64> unitTarget;
    protocol::CreativeUnitKind unitKind = protocol::CreativeUnitKind::pages;
};
using SaveCreativeTargets = std::function<QCoro::Task<>(std::optional<qint64> wordTarget, std::optional<qint64> unitTarget,
                                                        protocol::CreativeUnitKind unitKind)>;

// The dialog alone: the targets to save, or none when cancelled or dismissed. A target that does
// not read as a whole number of 0 or more is refused under its field, and the dialog stays open.
QCoro::Task<std::optional<CreativeTargets>> askCreativeTargets(ProviderContainer &container, QWidget *over,
                                                               protocol::CreativeProgressSnapshot snapshot);

class CreativeProgressCard : public QFrame
{
    Q_OBJECT
public:
    CreativeProgressCard(ProviderContainer &container, protocol::CreativeProgressSnapshot snapshot, SaveCreativeTargets onSaveTargets,
                         QWidget *parent = nullptr);
    void setSnapshot(const protocol::CreativeProgressSnapshot &snapshot);
    [[nodiscard]] QAbstractButton *editButton() const;

    // The dialog, then the save awaited; what the save throws reaches the caller.
    QCoro::Task<> editTargets();

private:
    ProviderContainer &m_container;
    protocol::CreativeProgressSnapshot m_snapshot;
    SaveCreativeTargets m_save;
    QLabel *m_units;
    QLabel *m_words;
    ActionButton *m_edit;
};

} // namespace brevadine::app
