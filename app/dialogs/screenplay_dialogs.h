// app/dialogs/screenplay_dialogs.h: the new stand-alone screenplay, the new season of a series
// and the new episode of a season (created with its script document). Each checks its trimmed
// texts itself, creates the item on the server (online only) and hands the record back; every
// message is told inside the dialog.
#pragma once

#include "app/dialogs/brevadine_dialog.h"
#include "protocol/records.h"

class QLabel;

namespace brevadine::app {

class DialogTextField;

// What the three share: the fields, the line of messages, the "Create"/"Creating…" button.
class ScreenplayItemDialog : public BrevadineDialog
{
    Q_OBJECT
public:
    [[nodiscard]] QString errorText() const;

protected:
    ScreenplayItemDialog(ProviderContainer &container, const QString &title, QWidget *parent);
    // The fields in order, then the button's identifier; Enter in the last field creates.
    void build(const QList<DialogTextField *> &fields, const QString &createName);
    // A message in the line under the fields; empty hides it.
    virtual void tell(const QString &text);
    void setBusy(bool busy) override;
    virtual void create() = 0;

    QList<DialogTextField *> m_fields;
    QLabel *m_error;
    DialogButton *m_cancel = nullptr;
    DialogButton *m_create = nullptr;
};

class NewScreenplayDialog : public ScreenplayItemDialog
{
    Q_OBJECT
public:
    NewScreenplayDialog(ProviderContainer &container, protocol::Uuid projectId, QWidget *parent);
    // The created document; none when closed without creating.
    static QCoro::Task<std::optional<protocol::ScreenplayDocument>> show(ProviderContainer &container, QWidget *parent,
                                                                         protocol::Uuid projectId);

protected:
    void create() override;

private:
    protocol::Uuid m_projectId;
    DialogTextField *m_title;
    DialogAnswer<protocol::ScreenplayDocument> m_answer = std::make_shared<std::optional<protocol::ScreenplayDocument>>();
};

// The sort order comes from the opener: the number of seasons the project has, or 0.
class NewSeasonDialog : public ScreenplayItemDialog
{
    Q_OBJECT
public:
    NewSeasonDialog(ProviderContainer &container, protocol::Uuid projectId, qint64 sortOrder, QWidget *parent);
    static QCoro::Task<std::optional<protocol::ScreenplaySeason>> show(ProviderContainer &container, QWidget *parent,
                                                                       protocol::Uuid projectId, qint64 sortOrder);

protected:
    // Told under the name field, as its own message.
    void tell(const QString &text) override;
    void create() override;

private:
    protocol::Uuid m_projectId;
    qint64 m_sortOrder;
    DialogTextField *m_name;
    DialogAnswer<protocol::ScreenplaySeason> m_answer = std::make_shared<std::optional<protocol::ScreenplaySeason>>();
};

// Hands back the new episode's script document. The sort order is the number of episodes the
// season has.
class NewEpisodeDialog : public ScreenplayItemDialog
{
    Q_OBJECT
public:
    NewEpisodeDialog(ProviderContainer &container, protocol::Uuid projectId, protocol::Uuid seasonId, qint64 sortOrder, QWidget *parent);
    static QCoro::Task<std::optional<protocol::ScreenplayDocument>> show(ProviderContainer &container, QWidget *parent,
                                                                         protocol::Uuid projectId, protocol::Uuid seasonId,
                                                                         qint64 sortOrder);

protected:
    void create() override;

private:
    protocol::Uuid m_projectId;
    protocol::Uuid m_seasonId;
    qint64 m_sortOrder;
    DialogTextField *m_code;
    DialogTextField *m_title;
    DialogAnswer<protocol::ScreenplayDocument> m_answer = std::make_shared<std::optional<protocol::ScreenplayDocument>>();
};

} // namespace brevadine::app
