// export/fixed_layout/output_run.h: what the steps of one comic or picture-book output share,
// from its preflight to its writer: the pictures decoded for it and the progress it reports.
#pragma once

#include "export/fixed_layout/decoded_images.h"
#include "export/work/output_progress.h"

#include <memory>

namespace brevadine::exporter {

struct OutputRun
{
    std::shared_ptr<DecodedImages> images;      // none: the step decodes for itself
    std::shared_ptr<OutputProgress> progress;   // none: nobody hears and nothing cancels

    // The same run with both present; images made empty when there were none.
    [[nodiscard]] OutputRun ready() const
    {
        return {images ? images : std::make_shared<DecodedImages>(), progress ? progress : std::make_shared<OutputProgress>()};
    }
};

} // namespace brevadine::exporter
