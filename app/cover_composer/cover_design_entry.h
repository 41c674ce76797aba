// app/cover_composer/cover_design_entry.h: how a prose book reaches the Cover Designer until the
// prose cover service takes this step over (with its pictures, page count and print export): the
// designer opens on the book's stored design and what it hands back is saved as the book's
// print-cover text, nothing more.
#pragma once

#include "protocol/records.h"

#include <QCoroTask>

class QWidget;

namespace brevadine::app {

class ProviderContainer;

// A failed save tells why and opens the designer again on the author's edited design, so no
// edit is lost; closing the designer without a result changes nothing. A stored text that cannot
// be read throws (the page that started the step shows it).
QCoro::Task<> designBookCoverText(ProviderContainer &container, QWidget *context, protocol::Book book);

} // namespace brevadine::app
