// app/settings/color_scheme_editor.h: the dialog that creates or edits one of the author's
// colour schemes (name, a built-in palette to start from, the seventeen colours, shared or
// not), and the miniature window that previews a palette.
#pragma once

#include "app/dialogs/brevadine_dialog.h"
#include "app/theme/brevadine_palette.h"
#include "protocol/records.h"

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;

namespace brevadine::app {

class SettingsSwitch;

class ColorSchemePreview : public QWidget
{
    Q_OBJECT
public:
    ColorSchemePreview(BrevadinePalette palette, int height, QWidget *parent = nullptr);
    void setPalette(BrevadinePalette palette);
protected:
    void paintEvent(QPaintEvent *event) override;
private:
    BrevadinePalette m_palette;
};

class ColorSchemeEditor : public BrevadineDialog
{
    Q_OBJECT
public:
    ColorSchemeEditor(ProviderContainer &container, std::optional<protocol::CustomColorScheme> existing, QWidget *parent);
    // Completes when the dialog closes.
    static QCoro::Task<> show(ProviderContainer &container, QWidget *parent, std::optional<protocol::CustomColorScheme> existing);

    [[nodiscard]] const BrevadinePalette &workingPalette() const { return m_working; }
    [[nodiscard]] QLineEdit *nameField() const { return m_name; }
    [[nodiscard]] QComboBox *startFrom() const { return m_startFrom; }
    [[nodiscard]] SettingsSwitch *publicSwitch() const { return m_public; }
    // The swatch button and hex text of the field at the editor's index.
    [[nodiscard]] QAbstractButton *swatch(int field) const { return m_swatches.at(size_t(field)); }
    [[nodiscard]] QLabel *hexText(int field) const { return m_hexTexts.at(size_t(field)); }
    // Replaces one slot as the colour dialog's "Apply" does.
    void setFieldColor(int field, Argb color);

protected:
    void setBusy(bool busy) override;

private:
    void startFromBuiltIn(const QString &id);
    void showWorking();
    QCoro::Task<> pickFieldColor(int field);
    QCoro::Task<> save();

    std::optional<protocol::CustomColorScheme> m_existing;
    BrevadinePalette m_working;
    QLineEdit *m_name;
    QComboBox *m_startFrom;
    ColorSchemePreview *m_preview;
    SettingsSwitch *m_public;
    std::vector<QAbstractButton *> m_swatches;
    std::vector<QLabel *> m_hexTexts;
    DialogButton *m_cancel;
    DialogButton *m_save;
};

} // namespace brevadine::app
