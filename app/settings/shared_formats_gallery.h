// app/settings/shared_formats_gallery.h: the entry to the gallery of formatting themes that
// authors shared. The gallery itself is not part of this build yet: the entry tells the author
// so over the window it was opened from and returns at once.
#pragma once

#include <QCoroTask>
#include <QString>

class QWidget;

namespace brevadine::app {

class ProviderContainer;

class SharedFormatsGallery
{
public:
    // What the author is told in its place.
    [[nodiscard]] static QString notAvailableText();
    // Completes when the gallery closes.
    static QCoro::Task<> show(ProviderContainer &container, QWidget *parent);
};

} // namespace brevadine::app
