// app/dialogs/edit_episode_dialog.h: an episode's code, title, status, logline and notes. The
// input is checked when saving and every message, the server's included, is shown inside the dialog.
#pragma once

#include "app/dialogs/brevadine_dialog.h"
#include "protocol/records.h"

#include <array>
#include <memory>
#include <string_view>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace brevadine::app {

class EditEpisodeDialog : public BrevadineDialog
{
    Q_OBJECT
public:
    static constexpr std::array<std::string_view, 3> kStatuses{"draft", "rewriting", "locked"};

    EditEpisodeDialog(ProviderContainer &container, protocol::Uuid projectId, protocol::ScreenplayEpisode episode,
                      std::shared_ptr<std::optional<protocol::ScreenplayEpisode>> result, QWidget *parent);
    // The saved episode, or none when closed without saving.
    static QCoro::Task<std::optional<protocol::ScreenplayEpisode>> show(ProviderContainer &container, QWidget *parent,
                                                                        protocol::Uuid projectId, protocol::ScreenplayEpisode episode);

protected:
    void setBusy(bool busy) override;

private:
    QCoro::Task<> save();

    protocol::Uuid m_projectId;
    protocol::ScreenplayEpisode m_episode;
    std::shared_ptr<std::optional<protocol::ScreenplayEpisode>> m_result;
    QLineEdit *m_code;
    QLineEdit *m_title;
    QComboBox *m_status;
    QLineEdit *m_logline;
    QPlainTextEdit *m_story;
    QPlainTextEdit *m_production;
    QLabel *m_error;
    DialogButton *m_cancel;
    DialogButton *m_save;
};

} // namespace brevadine::app
