// tests/workspace/recording_toolbar.h: a writing toolbar that keeps every target it is given and
// draws the scene it works on, in place of the real one.
#pragma once

#include "app/workspace/context_toolbar.h"

#include <QPainter>

#include <vector>

namespace brevadine::app::testing {

// Stands in for the writing toolbar so that a test can read back the targets it was given: the
// constructor stores the setup's own target first, setTarget appends each later one, and
// RecordingToolbars supplies the factory that makes these widgets and counts them.
class RecordingToolbar : public ManuscriptToolbarView
{
public:
    RecordingToolbar(const WritingToolbarSetup &made, QWidget *parent) : ManuscriptToolbarView(parent), setup(made)
    {
        setObjectName(QStringLiteral("recordingToolbar"));
        setFixedWidth(50);
        targets.push_back(made.target);
    }
    void setTarget(const ManuscriptTarget &target) override
    {
        targets.push_back(target);
        update();
    }
    // The constructor's push keeps this valid before the first setTarget; clearing targets would
    // break it.
    [[nodiscard]] const ManuscriptTarget &last() const { return targets.back(); }

    WritingToolbarSetup setup;
    std::vector<ManuscriptTarget> targets;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor::fromRgba(0xFF26294D));
        painter.setPen(QColor::fromRgba(0xFFF2EBDD));
        for (int n = 0; n < 6; ++n)
            painter.drawRoundedRect(QRect(8, 16 + n * 48, 34, 34), 10, 10);
    }
};

struct RecordingToolbars
{
    int made = 0;
    WritingToolbarFactory factory()
    {
        // The lambda keeps a pointer to this object, so the RecordingToolbars must outlive each
        // copy of the factory and stay where it is.
        return [this](const WritingToolbarSetup &setup, QWidget *parent) {
            ++made;
            return new RecordingToolbar(setup, parent);
        };
    }
};

} // namespace brevadine::app::testing
