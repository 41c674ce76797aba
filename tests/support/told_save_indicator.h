// tests/support/told_save_indicator.h: the top bar's save indicator, told of each save as the bar
// is, for the tests of a screen shown without the bar.
#pragma once

#include "app/shell/top_window_bar.h"
#include "app/state/top_window_bar_state.h"

#include <memory>

namespace brevadine::app::testing {

struct ToldSaveIndicator : TopWindowBarSink
{
    explicit ToldSaveIndicator(ProviderContainer &container)
        : indicator(container), bar(container.read(topWindowBarStateProvider))
    {
        bar->attach(this);
    }
    ~ToldSaveIndicator() override { bar->detach(this); }
    void setWordCount(int) override {}
    void setLastSaved(const QDateTime &time) override { indicator.present(time, saveAgeLabel(time, QDateTime::currentDateTimeUtc())); }
    [[nodiscard]] QString text() const { return indicator.text(); }

    SaveOrOfflineIndicator indicator;
    std::shared_ptr<TopWindowBarState> bar;
};

} // namespace brevadine::app::testing
