// app/dialogs/cover_upload_box.h: one side's cover in the book editor: its label above a
// 90 × 124 tile that shows the image, "Upload" when there is none, "Change" over one, and a
// spinner while an upload runs. Pressing the tile (mouse, Space) asks for a new image.
#pragma once

#include "app/components/view_helpers.h"

#include <QAbstractButton>

#include <optional>

class QLabel;

namespace brevadine::app {

class CoverImageView;
class ProgressRing;

class CoverUploadBox : public QWidget
{
    Q_OBJECT
public:
    static constexpr QSize kTileSize{90, 124};

    CoverUploadBox(const QString &label, CoverImageSources sources, QWidget *parent = nullptr);

    // The path shown, the uploading flag and whether a press reaches `pressed`.
    void present(const std::optional<QString> &path, bool uploading, bool tappable);
    [[nodiscard]] QAbstractButton *tile() const { return m_tile; }
    [[nodiscard]] CoverImageView *image() const { return m_image; }
    // "Upload", "Change" or empty (spinner): what the tile says now.
    [[nodiscard]] QString caption() const;

signals:
    void pressed();

private:
    CoverImageSources m_sources;
    QAbstractButton *m_tile;
    CoverImageView *m_image;
    QLabel *m_upload;
    QLabel *m_change;
    ProgressRing *m_spinner;
};

} // namespace brevadine::app
