// app/shell/update_banner.h: the strip that announces a newer build of the application: its
// version, its notes on request, the download link in the browser, and "Later" unless the
// release is required. It checks when it is created and every six hours while it exists.
#pragma once

#include "app/providers/provider_container.h"
#include "app/state/update_state.h"

#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

#include <chrono>

class QLabel;
class QPushButton;

namespace brevadine::app {

class BrevadineDialog;

// Dark when (L + 0.05)² ≤ 0.15, L the WCAG relative luminance.
[[nodiscard]] bool isDarkTint(const QColor &tint);

class UpdateBanner : public QWidget
{
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kCheckInterval{21'600};

    explicit UpdateBanner(ProviderContainer &container, QWidget *parent = nullptr);
    [[nodiscard]] QString text() const;
    [[nodiscard]] QPushButton *notesButton() const { return m_notes; }
    [[nodiscard]] QPushButton *downloadButton() const { return m_download; }
    [[nodiscard]] QPushButton *laterButton() const { return m_later; }
    [[nodiscard]] QPushButton *dismissButton() const { return m_dismiss; }
    // The release-notes dialog: the notes as plain, selectable text.
    BrevadineDialog *showReleaseNotes();
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    ProviderContainer &m_container;
    QWidget *m_icon;
    QLabel *m_text;
    QPushButton *m_notes;
    QPushButton *m_download;
    QPushButton *m_later;
    QPushButton *m_dismiss;
    QTimer m_checkTimer;
    QVariantAnimation m_height;
    QColor m_tint;
    Subscription m_stateWatch;
    Subscription m_accentWatch;
};

} // namespace brevadine::app
