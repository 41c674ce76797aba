// tests/tools/tools_fixture.h: the Tools section in a window on a device signed in against the
// local server, which has the fake model provider behind OpenAI and Anthropic (Anthropic also its
// default, with a key of its own); the same fake stands in for a model server on this machine.
#pragma once

#include "app/ai/api_keys_state.h"
#include "app/tools/ai_editor_screen.h"
#include "app/tools/tool_cards.h"
#include "app/tools/tools_section.h"
#include "tests/server/ai_fixture.h"
#include "tests/settings/settings_fixture.h"

#include <QTextEdit>

namespace brevadine::app::testing {

using brevadine::testing::FakeModelProvider;
using Answer = FakeModelProvider::Answer;

class ToolsFixture : public SettingsFixture
{
protected:
    ToolsFixture()
    {
        stopServer();
        stoppedServer = server::testing::withFakeProvider(*stoppedServer, fake, true, std::chrono::seconds(20));
        restartServer();
    }
    ~ToolsFixture() override { delete tools; }

    ToolsSection *showTools()
    {
        tools = new ToolsSection(*container, &window);
        layout->addWidget(tools);
        QApplication::processEvents();
        return tools;
    }
    // The tool of that title opened from its card with the keyboard, once the statuses and
    // choices are in.
    template<typename Screen>
    Screen *openTool(const QString &title)
    {
        if (!tools)
            showTools();
        EXPECT_TRUE(spinUntil([&] { return container->read(apiKeysProvider).hasData() && container->read(toolPlatformPrefsProvider).hasData(); }));
        ToolCard *card = tools->landing()->card(title);
        card->setFocus();
        QTest::keyClick(card, Qt::Key_Return);
        auto *screen = qobject_cast<Screen *>(tools->toolScreen());
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    AiEditorScreen *openEditor() { return openTool<AiEditorScreen>(QStringLiteral("AI Editor")); }
    // Typed key by key; a text the test keyboard has no keys for (line breaks, dashes) is pasted.
    static void typeExcerpt(AiEditorScreen *screen, const QString &text)
    {
        screen->excerptField()->setFocus();
        const bool typable = std::ranges::all_of(text, [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; });
        if (typable)
            QTest::keyClicks(screen->excerptField(), text);
        else
            screen->excerptField()->insertPlainText(text);
    }
    // Pressed from the keyboard, as the author tabs to it.
    static void pressKey(QWidget *button)
    {
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Space);
    }
    QString excerpt(AiEditorScreen *screen) const { return screen->excerptField()->toPlainText(); }
    template<typename W>
    static W *in(QWidget *root, const char *name)
    {
        W *found = root->findChild<W *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static QString textOf(QWidget *root, const char *name) { return in<QLabel>(root, name)->text(); }
    std::vector<FakeModelProvider::Request> chats() const { return fake.requestsTo(QStringLiteral("/v1/chat/completions")); }

    FakeModelProvider fake;
    ToolsSection *tools = nullptr;
};

} // namespace brevadine::app::testing
