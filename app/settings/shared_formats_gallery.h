// app/settings/shared_formats_gallery.h: the formatting themes other authors shared: searched
// by name on the server, each summed up by its body font, trim size, drop caps and gutter
// margins, and copied into the author's formats.
#pragma once

#include "app/dialogs/brevadine_dialog.h"
#include "app/settings/gallery_frame.h"
#include "protocol/records.h"

#include <QSet>

#include <functional>

namespace brevadine::app {

// The body font's label, the trim size, then "drop cap" and "gutter margins" when on, joined by " · ".
[[nodiscard]] QString formatSummary(const protocol::BookFormat &format);

class SharedFormatsGallery : public BrevadineDialog
{
    Q_OBJECT
public:
    using Search = std::function<QCoro::Task<protocol::RecordList<protocol::BookFormat>>(std::optional<QString>)>;

    SharedFormatsGallery(ProviderContainer &container, QWidget *parent, Search search = {});
    // Completes when the gallery closes.
    static QCoro::Task<> show(ProviderContainer &container, QWidget *parent);

    [[nodiscard]] GalleryFrame *frame() const { return m_frame; }
    QCoro::Task<> search();

private:
    QWidget *tileFor(const protocol::BookFormat &format);
    QCoro::Task<> saveCopy(protocol::BookFormat format, DialogButton *button);

    Search m_search;
    GalleryFrame *m_frame;
    QSet<protocol::Uuid> m_copying;
};

} // namespace brevadine::app
