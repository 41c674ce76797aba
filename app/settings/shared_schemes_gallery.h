// app/settings/shared_schemes_gallery.h: the colour schemes other authors shared: searched by
// name on the server, each shown as a miniature window, and copied into the author's schemes.
#pragma once

#include "app/dialogs/brevadine_dialog.h"
#include "app/settings/gallery_frame.h"
#include "protocol/records.h"

#include <QSet>

#include <functional>

namespace brevadine::app {

class SharedSchemesGallery : public BrevadineDialog
{
    Q_OBJECT
public:
    using Search = std::function<QCoro::Task<protocol::RecordList<protocol::CustomColorScheme>>(std::optional<QString>)>;

    // The server's public schemes unless a search is given (tests answer in their own order).
    SharedSchemesGallery(ProviderContainer &container, QWidget *parent, Search search = {});
    // Completes when the gallery closes.
    static QCoro::Task<> show(ProviderContainer &container, QWidget *parent);

    [[nodiscard]] GalleryFrame *frame() const { return m_frame; }
    QCoro::Task<> search();

private:
    QWidget *tileFor(const protocol::CustomColorScheme &scheme);
    QCoro::Task<> saveCopy(protocol::CustomColorScheme scheme, DialogButton *button);

    Search m_search;
    GalleryFrame *m_frame;
    QSet<protocol::Uuid> m_copying;
};

} // namespace brevadine::app
