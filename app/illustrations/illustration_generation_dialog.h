// app/illustrations/illustration_generation_dialog.h: one scene generated on the server as one to
// four candidates, then one approved (the dialog closes with it, for the studio to place), varied
// or rejected. The setup face (prompt, shape, count, the chosen references) shows while there are
// no candidates, the candidate grid otherwise. Only ids of references travel; the server applies them.
#pragma once

#include "app/dialogs/brevadine_dialog.h"
#include "app/illustrations/candidate_decision.h"
#include "app/providers/providers.h"
#include "protocol/definitions/illustration.h"
#include "protocol/values/record_list.h"

#include <QCoroTask>

#include <memory>
#include <optional>
#include <set>
#include <vector>

class QComboBox;
class QGridLayout;
class QLabel;
class QPlainTextEdit;
class QStackedWidget;
class QToolButton;

namespace brevadine::app {

class PictureBookImages;
class ProgressRing;
class ReferenceChips;

// "Estimated cost: $" and the cost with four decimals; empty for none or nothing to pay.
[[nodiscard]] QString estimatedCostText(std::optional<double> cost);
// A candidate's round action (approve, vary, reject): filled in the accent, or an outline.
[[nodiscard]] QToolButton *candidateAction(const QString &icon, const QString &tip, bool filled, QColor primary, QWidget *parent);

class IllustrationGenerationDialog : public BrevadineDialog
{
    Q_OBJECT
public:
    IllustrationGenerationDialog(ProviderContainer &container, protocol::Uuid projectId,
                                 protocol::RecordList<protocol::IllustrationAsset> referenceAssets, QString aspectRatio,
                                 PictureBookImages *images, QWidget *parent);

    // The approved asset, or none when the dialog closed without one.
    static QCoro::Task<std::optional<protocol::IllustrationAsset>> ask(ProviderContainer &container, protocol::Uuid projectId,
                                                                       protocol::RecordList<protocol::IllustrationAsset> referenceAssets,
                                                                       QString aspectRatio, PictureBookImages *images, QWidget *parent);

    // For the tests.
    [[nodiscard]] QPlainTextEdit *promptField() const { return m_prompt; }
    [[nodiscard]] QComboBox *aspectBox() const { return m_aspect; }
    [[nodiscard]] QComboBox *countBox() const { return m_count; }
    [[nodiscard]] const protocol::RecordList<protocol::IllustrationAsset> &candidates() const { return m_candidates; }
    [[nodiscard]] QToolButton *candidateButton(qsizetype index, const QString &tooltip) const;
    [[nodiscard]] QLabel *errorLabel() const { return m_error; }
    [[nodiscard]] QLabel *costLabel() const { return m_cost; }
    [[nodiscard]] ReferenceChips *sheetChips() const { return m_sheetChips; }
    [[nodiscard]] ReferenceChips *bibleChips() const { return m_bibleChips; }
    [[nodiscard]] ReferenceChips *assetChips() const { return m_assetChips; }
    [[nodiscard]] bool isGenerating() const { return m_busy; }

private:
    QCoro::Task<> generate();
    QCoro::Task<> variant(protocol::IllustrationAsset candidate);
    QCoro::Task<> decide(protocol::IllustrationAsset candidate, CandidateVerdict verdict);
    void refresh();
    void refreshReferences();
    void rebuildGrid();

    protocol::Uuid m_projectId;
    protocol::RecordList<protocol::IllustrationAsset> m_referenceAssets;
    PictureBookImages *m_images;
    bool m_busy = false;
    std::optional<QString> m_errorText;
    protocol::RecordList<protocol::IllustrationAsset> m_candidates;
    std::optional<double> m_estimatedCost;
    std::vector<protocol::Uuid> m_sheetIds;
    std::vector<protocol::Uuid> m_bibleIds;
    std::vector<protocol::Uuid> m_assetIds;
    std::set<QString> m_deciding;   // candidates whose approval or rejection is under way
    std::shared_ptr<std::optional<protocol::IllustrationAsset>> m_approved = std::make_shared<std::optional<protocol::IllustrationAsset>>();

    QLabel *m_cost;
    QLabel *m_error;
    QStackedWidget *m_faces;
    QPlainTextEdit *m_prompt;
    QComboBox *m_aspect;
    QComboBox *m_count;
    QWidget *m_sheetSection;
    QWidget *m_bibleSection;
    QWidget *m_assetSection;
    ReferenceChips *m_sheetChips;
    ReferenceChips *m_bibleChips;
    ReferenceChips *m_assetChips;
    QWidget *m_review;
    ProgressRing *m_reviewSpinner;
    QWidget *m_grid;
    QGridLayout *m_gridLayout;
    DialogButton *m_close;
    DialogButton *m_generate;
    Subscription m_sheetsWatch;
    Subscription m_biblesWatch;
};

} // namespace brevadine::app
