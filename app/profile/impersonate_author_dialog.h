// app/profile/impersonate_author_dialog.h: the administrator's search for an author to view the
// system as: a search 300 ms after the last key, answers of an earlier search dropped, and a
// picked author's view started once the server has recorded it.
#pragma once

#include "app/dialogs/brevadine_dialog.h"
#include "protocol/records.h"

#include <QTimer>

class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace brevadine::app {

class DialogTextField;

class ImpersonateAuthorDialog : public BrevadineDialog
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDebounce{300};

    ImpersonateAuthorDialog(ProviderContainer &container, QWidget *parent);
    // Opens the dialog; it closes by itself once a view has started.
    static QCoro::Task<> show(ProviderContainer &container, QWidget *parent);

    [[nodiscard]] QLineEdit *searchField() const;
    // What the results area says, when it shows a text rather than authors.
    [[nodiscard]] QString resultsMessage() const { return m_message; }
    [[nodiscard]] QList<QPushButton *> authorRows() const;
    [[nodiscard]] bool isLoading() const { return m_loading; }

private:
    void textChanged(const QString &text);
    QCoro::Task<> search(QString text);
    QCoro::Task<> pick(protocol::AuthorProfile profile);
    void rebuildResults();

    DialogTextField *m_search;
    QWidget *m_results;
    QVBoxLayout *m_resultColumn;
    QTimer m_debounce;
    QString m_pendingText;
    bool m_loading = false;
    bool m_starting = false;
    std::optional<QString> m_error;
    protocol::RecordList<protocol::AuthorProfile> m_found;
    quint64 m_sequence = 0;
    QString m_message;
};

} // namespace brevadine::app
