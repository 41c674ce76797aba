// app/components/manuscript/manuscript_toolbar.h: the formatting bar above the manuscript: the
// rich-text toolbar of the manuscript (its footnote button included) over the focused scene's
// controller, then the distraction-free switch. In a read-only editor, or over a scene whose text
// has not arrived, it is shown but changes nothing.
#pragma once

#include "app/theme/brevadine_colors.h"
#include "richtext/controller/rich_controller.h"

#include <QWidget>

#include <memory>

class QToolButton;

namespace brevadine::richtext {
class RichSimpleToolbar;
}

namespace brevadine::app {

class ManuscriptToolbar : public QWidget
{
    Q_OBJECT
public:
    explicit ManuscriptToolbar(const BrevadineColors &colors, QWidget *parent = nullptr);
    ~ManuscriptToolbar() override;

    // The controller the buttons act on; none: a throwaway empty document. The owner binds none
    // before it deletes the controller it bound.
    void bind(richtext::RichController *controller, bool readOnly);
    void setDistractionFree(bool on);

    [[nodiscard]] richtext::RichSimpleToolbar *formatting() const { return m_formatting; }
    [[nodiscard]] QToolButton *footnoteButton() const;
    [[nodiscard]] QToolButton *distractionFreeButton() const { return m_distractionFree; }

Q_SIGNALS:
    void footnoteRequested();
    void distractionFreeToggled();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    BrevadineColors m_colors;
    std::unique_ptr<richtext::RichController> m_emptyController;   // goes before its child toolbar: unbound first
    richtext::RichSimpleToolbar *m_formatting;
    QToolButton *m_distractionFree;
    bool m_readOnly = false;
};

} // namespace brevadine::app
