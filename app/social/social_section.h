// app/social/social_section.h: the Social section: the one community page that the chosen
// sub-section names (directory, discussions, moderation, the author's blog). A page that is
// switched away is dropped, so the next one starts with fresh screen state; the first is made
// when the section is first shown.
#pragma once

#include "app/providers/provider_container.h"
#include "app/state/sections.h"

#include <QWidget>

class QVBoxLayout;

namespace brevadine::app {

class SocialSection : public QWidget
{
    Q_OBJECT
public:
    explicit SocialSection(ProviderContainer &container, QWidget *parent = nullptr);
    [[nodiscard]] QWidget *page() const { return m_page; }
    [[nodiscard]] SocialSubSection shownSubSection() const { return m_shown; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void show(SocialSubSection subSection);

    ProviderContainer &m_container;
    QVBoxLayout *m_column;
    QWidget *m_page = nullptr;
    SocialSubSection m_shown = SocialSubSection::authors;
    Subscription m_watch;
};

} // namespace brevadine::app
