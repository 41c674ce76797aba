// app/tools/tools_section.cpp
#include "app/tools/tools_section.h"

#include "app/local/connectivity.h"
#include "app/tools/ai_editor_screen.h"
#include "app/tools/manuscript_analysis_screen.h"
#include "app/tools/name_generator_screen.h"
#include "app/tools/cover_art_screen.h"
#include "app/tools/tool_cards.h"

#include <QStackedLayout>

namespace brevadine::app {
namespace {

const QString kAiEditor = QStringLiteral("AI Editor");
const QString kNameGenerator = QStringLiteral("Name Generator");
const QString kManuscriptAnalysis = QStringLiteral("Manuscript Analysis");
const QString kCoverArtGenerator = QStringLiteral("Cover Art Generator");

} // namespace

ToolsSection::ToolsSection(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_stack(new QStackedLayout(this)),
      m_landing(new ToolsLanding(container, [this](const QString &title) { handleToolTap(title); }, this))
{
    setObjectName(QStringLiteral("toolsSection"));
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_landing);
    // The cards follow the connection as it comes and goes; an open tool stays open.
    m_online = container.listen(
        connectivityProvider, [this](const auto *, const AsyncValue<bool> &flag) { m_landing->setOffline(!isOnline(flag)); }, true);
}

void ToolsSection::handleToolTap(const QString &title)
{
    // Asked again here: a card drawn online may be tapped just after the connection went.
    if (!readIsOnline(m_container) || m_screen)
        return;
    const auto back = [this] { closeTool(); };
    QWidget *screen = nullptr;
    if (title == kAiEditor)
        screen = new AiEditorScreen(m_container, back, this);
    else if (title == kNameGenerator)
        screen = new NameGeneratorScreen(m_container, back, this);
    else if (title == kManuscriptAnalysis)
        screen = new ManuscriptAnalysisScreen(m_container, back, this);
    else if (title == kCoverArtGenerator)
        screen = new CoverArtGeneratorScreen(m_container, back, this);
    else
        return;   // no tool of that name
    m_openTool = title;
    m_screen = screen;
    m_stack->addWidget(screen);
    m_stack->setCurrentWidget(screen);
    screen->setFocus();
}

void ToolsSection::closeTool()
{
    if (!m_screen)
        return;
    QWidget *screen = m_screen;
    const QString title = m_openTool;
    m_screen = nullptr;
    m_openTool.clear();
    m_stack->setCurrentWidget(m_landing);
    m_stack->removeWidget(screen);
    screen->hide();
    screen->deleteLater();   // called from the screen's own back button
    if (ToolCard *card = m_landing->card(title); card && card->focusPolicy() != Qt::NoFocus)
        card->setFocus();   // the keyboard stays where the author left for the tool
}

} // namespace brevadine::app

#include "moc_tools_section.cpp"
