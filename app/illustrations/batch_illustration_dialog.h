// app/illustrations/batch_illustration_dialog.h: a whole picture book illustrated in one pass: a
// scene description per page, one candidate per page generated strictly one page at a time, and
// each candidate approved ("placed") or rejected. However the dialog closes, the pages approved in
// it come back keyed by page, so that pictures paid for are placed; the dialog never changes the layout.
#pragma once

#include "app/dialogs/brevadine_dialog.h"
#include "app/illustrations/candidate_decision.h"
#include "app/providers/providers.h"
#include "protocol/definitions/illustration.h"
#include "protocol/values/record_list.h"

#include <QCoroTask>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QStackedWidget;
class QToolButton;

namespace brevadine::app {

class PictureBookImages;
class ProgressRing;
class ReferenceChips;

struct BatchIllustrationPage
{
    protocol::Uuid pageId;
    int pageNumber = 1;      // from 1 over all pages of all spreads
    QString aspectRatio;     // "landscape", "square" or "portrait"
};

using BatchPlacements = std::vector<std::pair<protocol::Uuid, protocol::IllustrationAsset>>;   // in the order approved

class BatchIllustrationDialog : public BrevadineDialog
{
    Q_OBJECT
public:
    static constexpr size_t kMostReferenceChips = 12;

    BatchIllustrationDialog(ProviderContainer &container, protocol::Uuid projectId, std::vector<BatchIllustrationPage> pages,
                            protocol::RecordList<protocol::IllustrationAsset> referenceAssets, PictureBookImages *images, QWidget *parent);
    ~BatchIllustrationDialog() override;

    // The approved pages, however the dialog was closed.
    static QCoro::Task<BatchPlacements> ask(ProviderContainer &container, protocol::Uuid projectId, std::vector<BatchIllustrationPage> pages,
                                            protocol::RecordList<protocol::IllustrationAsset> referenceAssets, PictureBookImages *images,
                                            QWidget *parent);

    // For the tests.
    [[nodiscard]] QPlainTextEdit *descriptionField(const protocol::Uuid &pageId) const;
    [[nodiscard]] QToolButton *pageButton(const protocol::Uuid &pageId, const QString &tooltip) const;
    [[nodiscard]] QLabel *pageStateLabel(const protocol::Uuid &pageId) const;
    [[nodiscard]] QLabel *pageErrorLabel(const protocol::Uuid &pageId) const;
    [[nodiscard]] DialogButton *generateAllButton() const { return m_generateAll; }
    [[nodiscard]] DialogButton *doneButton() const { return m_done; }
    [[nodiscard]] ReferenceChips *referenceChips() const { return m_namedChips; }
    [[nodiscard]] ReferenceChips *assetChips() const { return m_assetChips; }
    [[nodiscard]] bool hasCandidate(const protocol::Uuid &pageId) const;
    [[nodiscard]] bool isRunning() const { return m_running; }

private:
    struct Row;
    QCoro::Task<> generateAll();
    QCoro::Task<> generatePage(protocol::Uuid pageId);
    QCoro::Task<> decide(protocol::Uuid pageId, CandidateVerdict verdict);
    [[nodiscard]] std::vector<protocol::Uuid> pendingPages() const;
    [[nodiscard]] Row *rowOf(const protocol::Uuid &pageId) const;
    void refresh();
    void refreshRow(Row &row);
    void refreshReferences();

    protocol::Uuid m_projectId;
    std::vector<BatchIllustrationPage> m_pages;
    protocol::RecordList<protocol::IllustrationAsset> m_referenceAssets;
    PictureBookImages *m_images;
    std::map<QString, protocol::IllustrationAsset> m_candidates;   // by page id text
    std::shared_ptr<BatchPlacements> m_approved = std::make_shared<BatchPlacements>();
    std::set<QString> m_generating;
    std::set<QString> m_deciding;   // an approval or rejection is under way: its buttons wait
    std::set<QString> m_rejected;
    std::map<QString, QString> m_errors;
    std::vector<protocol::Uuid> m_sheetIds;
    std::vector<protocol::Uuid> m_bibleIds;
    std::vector<protocol::Uuid> m_assetIds;
    bool m_running = false;
    std::optional<QString> m_dialogError;
    std::optional<double> m_estimatedCost;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);   // a run checks it before each page

    QLabel *m_cost;
    QLabel *m_error;
    ReferenceChips *m_namedChips;
    ReferenceChips *m_assetChips;
    std::vector<std::unique_ptr<Row>> m_rows;
    DialogButton *m_done;
    DialogButton *m_generateAll;
    Subscription m_sheetsWatch;
    Subscription m_biblesWatch;
};

} // namespace brevadine::app
