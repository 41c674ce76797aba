// app/import/import_widgets.h: the pieces the import dialogs share: the outlined pick button, the
// error box of the pick step, the caption divider of the review step and the spinner over the
// progress line while the import runs.
#pragma once

#include "app/theme/brevadine_colors.h"
#include "app/theme/brevadine_theme.h"

#include <QFrame>
#include <QPushButton>

class QLabel;
class QStackedWidget;

namespace brevadine::app {

// The steps of an import dialog; reading is the picked input being read and parsed on a worker.
enum class ImportPhase { pick, review, importing, reading };

// An outlined button with an icon before its label.
class ImportPickButton : public QPushButton
{
    Q_OBJECT
public:
    ImportPickButton(const BrevadineTheme &theme, const QString &icon, const QString &label, QWidget *parent = nullptr);
};

// An error icon beside the message, in a box tinted with the error colour; hidden while empty.
class ImportErrorBox : public QFrame
{
    Q_OBJECT
public:
    ImportErrorBox(const BrevadineTheme &theme, QWidget *parent = nullptr);
    void setMessage(const QString &message);   // an empty text hides the box
    [[nodiscard]] QString message() const;
private:
    QLabel *m_text;
};

// A caption in small, bold, letter-spaced type, then a thin line across the row.
class ImportDivider : public QWidget
{
    Q_OBJECT
public:
    ImportDivider(const BrevadineColors &colors, const QString &caption, QWidget *parent = nullptr);
    void setCaption(const QString &caption);
    [[nodiscard]] QString caption() const;
private:
    QLabel *m_caption;
};

// A small spinner above the progress line; "Importing…" while there is no line yet.
class ImportProgressView : public QWidget
{
    Q_OBJECT
public:
    ImportProgressView(const BrevadineTheme &theme, const QString &idleText, QWidget *parent = nullptr);
    void setLine(const QString &line);   // an empty text shows the idle text
    [[nodiscard]] QString line() const;
private:
    QString m_idle;
    QLabel *m_line;
};

// Shows one page of the stack, which then takes only that page's height, not its tallest page's.
void showPage(QStackedWidget *pages, int index);

// A plain text for an intro line that wraps.
[[nodiscard]] QLabel *importIntro(const BrevadineColors &colors, const QString &text);

} // namespace brevadine::app
