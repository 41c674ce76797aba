// app/fixed_layout/publication_metadata_dialog.h: "Publication settings", the one dialog in
// which both studios edit a book's creator, language, publisher, ISBN, publication date and
// digital cover. The fields are checked when the author applies, not while typing; the dialog
// never closes with a value its checks refuse.
#pragma once

#include "app/dialogs/brevadine_dialog.h"
#include "app/fixed_layout/publication_metadata.h"
#include "protocol/definitions/illustration.h"

#include <QFrame>
#include <QList>
#include <QPointer>

class QLabel;

namespace brevadine::app {

class DialogChoiceField;
class DialogTextField;

// The card that shows the chosen cover: its thumbnail, file name, pixel size and whether its
// alternative text is ready.
class CoverProof : public QFrame
{
    Q_OBJECT
public:
    CoverProof(ProviderContainer &container, const BrevadineTheme &theme, const protocol::IllustrationAsset &asset, QWidget *parent = nullptr);
    [[nodiscard]] QLabel *status() const { return m_status; }
    [[nodiscard]] QLabel *thumbnail() const { return m_thumbnail; }

private:
    QCoro::Task<> loadThumbnail(ProviderContainer &container, QString storagePath);

    QLabel *m_thumbnail;
    QLabel *m_status;
};

class FixedLayoutPublicationMetadataDialog : public BrevadineDialog
{
    Q_OBJECT
public:
    static constexpr double kWidth = 680;

    FixedLayoutPublicationMetadataDialog(ProviderContainer &container, const FixedLayoutPublicationMetadata &initial,
                                         QList<protocol::IllustrationAsset> assets, DialogAnswer<FixedLayoutPublicationMetadata> answer,
                                         QWidget *parent);

    // Apply: the checked value; Cancel, the close button or Escape: none.
    static QCoro::Task<std::optional<FixedLayoutPublicationMetadata>> show(ProviderContainer &container, QPointer<QWidget> parent,
                                                                         FixedLayoutPublicationMetadata initial,
                                                                         QList<protocol::IllustrationAsset> assets);

    [[nodiscard]] CoverProof *coverProof() const { return m_proof; }

private:
    void apply();
    void chooseCover(int index);
    [[nodiscard]] const protocol::IllustrationAsset *selectedCover() const;

    QList<protocol::IllustrationAsset> m_assets;
    DialogAnswer<FixedLayoutPublicationMetadata> m_answer;
    std::optional<protocol::Uuid> m_coverAssetId;
    DialogTextField *m_creator;
    DialogTextField *m_language;
    DialogTextField *m_publisher;
    DialogTextField *m_isbn;
    DialogTextField *m_date;
    DialogChoiceField *m_cover;
    QWidget *m_proofSlot;
    CoverProof *m_proof = nullptr;
};

} // namespace brevadine::app
