// app/settings/format_builder_screen.h: the entry to the formatting-theme builder, for a new theme
// or for one of the author's saved ones. The builder itself is not part of this build yet: the
// entry tells the author so over the window it was opened from and returns at once.
#pragma once

#include "protocol/records.h"

#include <QCoroTask>
#include <QString>

#include <optional>

class QWidget;

namespace brevadine::app {

class ProviderContainer;

class FormatBuilderScreen
{
public:
    // What the author is told in its place.
    [[nodiscard]] static QString notAvailableText();
    // Completes when the builder closes.
    static QCoro::Task<> show(ProviderContainer &container, QWidget *parent, std::optional<protocol::BookFormat> existing);
};

} // namespace brevadine::app
