// app/help/help_views.h: the pieces a help text is shown with, shared by the topic dialog and the
// documentation browser: a section with its steps and screenshot, the screenshot or its
// placeholder, and the shortcuts table.
#pragma once

#include "app/help/help_topics.h"
#include "app/theme/brevadine_colors.h"

#include <QWidget>

class QVBoxLayout;

namespace brevadine::app {

class HelpSectionView : public QWidget
{
    Q_OBJECT
public:
    HelpSectionView(const HelpSection &section, const BrevadineColors &colors, QWidget *parent = nullptr);
};

// The shipped image, cropped to fill; a file that cannot be read shows a placeholder naming it.
class HelpScreenshot : public QWidget
{
    Q_OBJECT
public:
    explicit HelpScreenshot(QString fileName, QWidget *parent = nullptr);
    [[nodiscard]] bool isPlaceholder() const { return m_image.isNull(); }
    [[nodiscard]] QString fileName() const { return m_fileName; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
protected:
    void paintEvent(QPaintEvent *event) override;
private:
    QString m_fileName;
    QImage m_image;
};

class HelpShortcutsTable : public QWidget
{
    Q_OBJECT
public:
    HelpShortcutsTable(const std::vector<HelpShortcut> &shortcuts, const BrevadineColors &colors, QWidget *parent = nullptr);
};

// A topic's summary, its sections and its shortcuts, top to bottom, into `column`.
void addHelpTopicText(QVBoxLayout *column, const HelpTopic &topic, const BrevadineColors &colors);

} // namespace brevadine::app
