// app/social/social_section.cpp
#include "app/social/social_section.h"

#include "app/social/authors_tab.h"
#include "app/social/blog_tab.h"
#include "app/social/discussions_tab.h"
#include "app/social/moderation_tab.h"
#include "app/state/navigation_state.h"

#include <QLabel>
#include <QVBoxLayout>

namespace brevadine::app {

SocialSection::SocialSection(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("socialSection"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#socialSection { background: #EDEEF8; }"));
    m_column->setContentsMargins(0, 0, 0, 0);
    // The page is made when the section is first shown: a hidden section asks the server nothing.
    m_watch = container.listen(socialSubSectionProvider, [this](const auto *, SocialSubSection chosen) {
        if (isVisible())
            show(chosen);
    });
}

void SocialSection::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    show(m_container.read(socialSubSectionProvider));
}

void SocialSection::show(SocialSubSection subSection)
{
    if (m_page && subSection == m_shown)
        return;
    m_shown = subSection;
    if (m_page) {
        m_page->hide();
        m_page->deleteLater();   // a button of the old page may be the one that asked
    }
    switch (subSection) {
    case SocialSubSection::authors:
        m_page = new AuthorsTab(m_container, this);
        break;
    case SocialSubSection::discussions:
        m_page = new DiscussionsTab(m_container, this);
        break;
    case SocialSubSection::moderation:
        m_page = new ModerationTab(m_container, this);   // its queues stay empty, unasked, for a non-moderator
        break;
    case SocialSubSection::myBlog:
        m_page = new BlogTab(m_container, this);
        break;
    }
    // The wide arrangement must not hold the window wide: below 600 pixels the page turns narrow.
    m_page->setMinimumSize(1, 1);
    m_column->addWidget(m_page);
    m_page->show();
}

} // namespace brevadine::app

#include "moc_social_section.cpp"
