// export/matter/matter_page_labels.h: what a matter page is called where it has no title of its own.
#pragma once

#include "protocol/records_enums.h"

#include <QString>

namespace brevadine::exporter {

// "Title Page", "About the Author", "Blank Page" ...: the label shown for each page type.
[[nodiscard]] QString matterPageTypeLabel(protocol::FrontMatterPageType type);

} // namespace brevadine::exporter
