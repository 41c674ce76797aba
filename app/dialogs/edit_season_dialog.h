// app/dialogs/edit_season_dialog.h: renames a season of a series. The input is checked when saving
// and every message, the server's included, is shown inside the dialog.
#pragma once

#include "app/dialogs/brevadine_dialog.h"
#include "protocol/records.h"

#include <memory>

class QLabel;
class QLineEdit;

namespace brevadine::app {

class EditSeasonDialog : public BrevadineDialog
{
    Q_OBJECT
public:
    EditSeasonDialog(ProviderContainer &container, protocol::Uuid projectId, protocol::ScreenplaySeason season,
                     std::shared_ptr<std::optional<protocol::ScreenplaySeason>> result, QWidget *parent);
    // The saved season, or none when closed without saving.
    static QCoro::Task<std::optional<protocol::ScreenplaySeason>> show(ProviderContainer &container, QWidget *parent,
                                                                       protocol::Uuid projectId, protocol::ScreenplaySeason season);

protected:
    void setBusy(bool busy) override;

private:
    QCoro::Task<> save();

    protocol::Uuid m_projectId;
    protocol::ScreenplaySeason m_season;
    std::shared_ptr<std::optional<protocol::ScreenplaySeason>> m_result;
    QLineEdit *m_name;
    QLabel *m_error;
    DialogButton *m_cancel;
    DialogButton *m_save;
};

} // namespace brevadine::app
