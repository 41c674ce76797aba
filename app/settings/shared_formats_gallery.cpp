// app/settings/shared_formats_gallery.cpp
#include "app/settings/shared_formats_gallery.h"

#include "app/components/snack_bar.h"

#include <QCoreApplication>

namespace brevadine::app {

QString SharedFormatsGallery::notAvailableText()
{
    return QCoreApplication::translate("SharedFormatsGallery", "The gallery of shared themes is not available in this version yet.");
}

QCoro::Task<> SharedFormatsGallery::show(ProviderContainer &, QWidget *parent)
{
    SnackBar::show(parent, notAvailableText());
    co_return;
}

} // namespace brevadine::app
