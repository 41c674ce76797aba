// app/settings/format_builder_screen.h: the formatting-theme builder over the whole window: a
// new theme (started from a built-in preset) or one of the author's saved ones, its name, its
// sharing and every typesetting setting of a book format, with a miniature page that follows
// the settings. Saving stores it on the server under the author and reloads their list; closing
// with changes not saved asks first.
#pragma once

#include "app/providers/provider_container.h"
#include "protocol/records.h"

#include <QDialog>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;

namespace brevadine::app {

class DialogButton;
class FormatPagePreview;

class FormatBuilderScreen : public QDialog
{
    Q_OBJECT
public:
    using Answer = std::shared_ptr<std::optional<protocol::BookFormat>>;

    FormatBuilderScreen(ProviderContainer &container, std::optional<protocol::BookFormat> existing, QWidget *parent);
    // Completes when the builder closes: the format as stored, or none when nothing was saved.
    static QCoro::Task<std::optional<protocol::BookFormat>> show(ProviderContainer &container, QWidget *parent,
                                                                 std::optional<protocol::BookFormat> existing);

    // The format as the fields set it now.
    [[nodiscard]] protocol::BookFormat current() const;
    [[nodiscard]] bool hasChanges() const;
    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] FormatPagePreview *preview() const { return m_preview; }

protected:
    void reject() override;   // Escape and the close button: asks first when something changed
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // One setting: how the fields show a format's value and how they write it back.
    struct Binding
    {
        std::function<void(const protocol::BookFormat &)> show;
        std::function<void(protocol::BookFormat &)> read;
    };

    QWidget *buildForm();
    void showFormat(const protocol::BookFormat &format);
    void startFromPreset(int index);
    void changed();
    QCoro::Task<> save();
    QCoro::Task<> askBeforeClosing();
    void setBusy(bool busy);
    void cover();

    ProviderContainer &m_container;
    std::optional<protocol::BookFormat> m_existing;
    protocol::BookFormat m_record;     // as opened or last stored: what the fields do not show comes from here
    protocol::BookFormat m_base;       // what the fields held then
    Answer m_answer = std::make_shared<std::optional<protocol::BookFormat>>();
    std::vector<Binding> m_bindings;
    std::vector<std::function<void(const protocol::BookFormat &)>> m_dependents;   // fields that only count with another one on
    QWidget *m_host;
    QWidget *m_form = nullptr;
    QLineEdit *m_name = nullptr;
    QLabel *m_nameMessage = nullptr;
    QComboBox *m_startFrom = nullptr;
    FormatPagePreview *m_preview = nullptr;
    DialogButton *m_cancel = nullptr;
    DialogButton *m_save = nullptr;
    bool m_busy = false;
    bool m_asking = false;
    bool m_showing = false;   // fields being set from a format: their change signals are not edits
};

} // namespace brevadine::app
