// app/settings/format_builder_screen.cpp
#include "app/settings/format_builder_screen.h"

#include "app/components/snack_bar.h"

#include <QCoreApplication>

namespace brevadine::app {

QString FormatBuilderScreen::notAvailableText()
{
    return QCoreApplication::translate("FormatBuilderScreen", "The formatting theme builder is not available in this version yet.");
}

QCoro::Task<> FormatBuilderScreen::show(ProviderContainer &, QWidget *parent, std::optional<protocol::BookFormat>)
{
    SnackBar::show(parent, notAvailableText());
    co_return;
}

} // namespace brevadine::app
