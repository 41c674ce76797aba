// app/cover_composer/cover_template_gallery.h: the side-rail panel in which the author picks a
// starting design and, for Full-Bleed Artwork, the front artwork. It changes nothing itself: it
// hands the choice to the composer, which confirms, builds and applies it.
#pragma once

#include "export/cover/cover_templates.h"
#include "protocol/definitions/illustration.h"

#include <QFrame>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;

namespace brevadine::app {

struct CoverTemplateSelection
{
    exporter::CoverTemplateKey key = exporter::CoverTemplateKey::classic;
    std::optional<QString> assetId;   // only for Full-Bleed Artwork
};

// "#RRGGBB" (every "#" dropped) read as an opaque colour; white for anything unreadable.
[[nodiscard]] QColor coverPreviewColor(const QString &text);

class CoverTemplateCard;

class CoverTemplateGallery : public QWidget
{
    Q_OBJECT
public:
    CoverTemplateGallery(QList<protocol::IllustrationAsset> assets, std::function<void(const CoverTemplateSelection &)> apply,
                         std::function<void()> close, QWidget *parent = nullptr);

    [[nodiscard]] exporter::CoverTemplateKey selectedKey() const { return m_key; }
    [[nodiscard]] const std::optional<QString> &selectedAssetId() const { return m_assetId; }
    // What "Apply template" hands over now.
    [[nodiscard]] CoverTemplateSelection selection() const;
    [[nodiscard]] bool canApply() const;

    // An unavailable card ignores it.
    void choose(exporter::CoverTemplateKey key);

private:
    void refresh();

    QList<protocol::IllustrationAsset> m_assets;
    std::function<void(const CoverTemplateSelection &)> m_apply;
    std::function<void()> m_close;
    exporter::CoverTemplateKey m_key = exporter::CoverTemplateKey::classic;
    std::optional<QString> m_assetId;
    QList<CoverTemplateCard *> m_cards;
    QComboBox *m_artwork = nullptr;
    QPushButton *m_applyButton;
};

// One template: its miniature, name and description; selected by a click, Space or Enter.
class CoverTemplateCard : public QFrame
{
    Q_OBJECT
public:
    CoverTemplateCard(const exporter::CoverTemplate &entry, bool available, QWidget *parent = nullptr);
    [[nodiscard]] const exporter::CoverTemplate &entry() const { return m_entry; }
    [[nodiscard]] bool isAvailable() const { return m_available; }
    void setSelected(bool selected);

signals:
    void chosen();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    const exporter::CoverTemplate &m_entry;
    bool m_available;
    QLabel *m_check;
};

// The 48 x 68 schematic of a template's front, drawn from the template record alone.
class CoverTemplatePreview : public QWidget
{
public:
    explicit CoverTemplatePreview(const exporter::CoverTemplate &entry, QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override { return {56, 76}; }
protected:
    void paintEvent(QPaintEvent *event) override;
private:
    const exporter::CoverTemplate &m_entry;
};

} // namespace brevadine::app
