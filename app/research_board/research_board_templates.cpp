// app/research_board/research_board_templates.cpp
#include "app/research_board/research_board_templates.h"

#include "protocol/values/uuid.h"

namespace brevadine::app {
namespace {

// Supplies the starting content of new research boards. The table at the end points to one
// function per template, and each call builds a new board, with fresh random ids for whatever it
// holds. Four of the functions only give texts to hubBoard(), which lays out a hub and six topics;
// the investigation has its own layout and the blank board is empty. BoardBuilder hands out
// element indices while a board is built and turns them into ids when it connects two elements.
QString researchBoardTemplatesFreshId()
{
    return protocol::Uuid::random().toString();
}

class BoardBuilder
{
public:
    // A note of the grid: 250 × 100 in column c and row r, both from 0.
    int note(int column, int row, const QString &text)
    {
        // The steps are the note's size plus a gap of 24: 250 + 24 and 100 + 24. Column 2, row 1
        // thus lands at (628, 204).
        return add(ElementType::text, 80.0 + 274.0 * column, 80.0 + 124.0 * row, 250, 100, text);
    }
    // Returns the index of the new element and not a reference, which a later push_back could
    // invalidate. Elements are only appended, so an index stays right until take(). Group and
    // colour stay unset.
    int add(ElementType type, double x, double y, double width, double height, const QString &content = {},
            common::Json properties = common::Json::object())
    {
        CanvasElement element;
        element.id = researchBoardTemplatesFreshId();
        element.type = type;
        element.x = x;
        element.y = y;
        element.width = width;
        element.height = height;
        element.content = content;
        element.properties = std::move(properties);
        m_content.elements.push_back(std::move(element));
        return static_cast<int>(m_content.elements.size()) - 1;
    }
    void connect(int from, int to, const QString &label = {})
    {
        CanvasConnection connection;
        connection.id = researchBoardTemplatesFreshId();
        // Both indices must come from add() or note() of this same builder, as the vector access
        // does not check them. The stored connection keeps ids, so it does not depend on the order
        // of the elements.
        connection.fromId = m_content.elements[from].id;
        connection.toId = m_content.elements[to].id;
        connection.label = label;
        m_content.connections.push_back(std::move(connection));
    }
    // Moves the content out, so it must be the last call on a builder; indices handed out earlier
    // mean nothing afterwards.
    [[nodiscard]] ResearchBoardContent take() { return std::move(m_content); }

private:
    ResearchBoardContent m_content;
};

// The hub above, its six topics in two rows of three below it, an image placeholder beside them.
ResearchBoardContent hubBoard(const QString &hub, const std::array<QString, 6> &topics)
{
    // Pairs of column and row, matched to the topics by position; row 0 is left to the hub. The
    // fourth topic gets (0, 2) and so stands at (80, 328).
    static constexpr std::array<std::pair<int, int>, 6> kTopicCells{{{0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}};
    BoardBuilder board;
    const int centre = board.note(1, 0, hub);
    std::array<int, 6> topicElements{};
    for (size_t i = 0; i < topics.size(); ++i)
        topicElements[i] = board.note(kTopicCells[i].first, kTopicCells[i].second, topics[i]);
    // 902 is 80 + 3 × 274, the column to the right of the topics, so its height of 160 meets no
    // note. Its index is dropped because nothing connects to it.
    board.add(ElementType::image, 902, 80, 250, 160, {}, common::Json{{"placeholder", true}});
    for (const int topic : topicElements)
        board.connect(centre, topic);
    return board.take();
}

ResearchBoardContent researchBoardTemplatesBlank()
{
    return ResearchBoardContent::empty();
}

ResearchBoardContent character()
{
    return hubBoard(QStringLiteral("Character"),
                    {QStringLiteral("Physical Appearance"), QStringLiteral("Personality & Voice"), QStringLiteral("Backstory"),
                     QStringLiteral("Goals & Motivation"), QStringLiteral("Relationships"), QStringLiteral("Character Arc")});
}

ResearchBoardContent researchBoardTemplatesWorldBuilding()
{
    return hubBoard(QStringLiteral("World"),
                    {QStringLiteral("Geography & Setting"), QStringLiteral("Culture & Society"), QStringLiteral("History & Lore"),
                     QStringLiteral("Magic / Technology"), QStringLiteral("Politics & Factions"), QStringLiteral("Economy & Trade")});
}

ResearchBoardContent scene()
{
    return hubBoard(QStringLiteral("Scene"),
                    {QStringLiteral("Location Details"), QStringLiteral("Time Period"), QStringLiteral("Weather & Atmosphere"),
                     QStringLiteral("Sensory Details"), QStringLiteral("Technical Accuracy"), QStringLiteral("Cultural Context")});
}

ResearchBoardContent mood()
{
    return hubBoard(QStringLiteral("Mood"),
                    {QStringLiteral("Visual Tone"), QStringLiteral("Themes"), QStringLiteral("Atmosphere"),
                     QStringLiteral("Character Voice"), QStringLiteral("Story Symbols"), QStringLiteral("Reader Experience")});
}

// A case board: the case above, a suspect either side, a clue under each, a red-string line.
ResearchBoardContent investigation()
{
    BoardBuilder board;
    const int theCase = board.note(1, 0, QStringLiteral("The Case"));
    const int suspect1 = board.note(0, 1, QStringLiteral("Suspect 1"));
    const int suspect2 = board.note(2, 1, QStringLiteral("Suspect 2"));
    const int clue1 = board.note(0, 2, QStringLiteral("Clue"));
    const int clue2 = board.note(2, 2, QStringLiteral("Clue"));
    // This is cell (1, 1), left free between the suspects: it spans 354 to 604, with 24 to the
    // note ending at 330 and 24 to the one starting at 628. It is an element of its own, apart
    // from the connections below.
    board.add(ElementType::shape, 354, 204, 250, 24, {}, common::Json{{"shape", "line"}});
    board.connect(theCase, suspect1, QStringLiteral("lead"));
    board.connect(theCase, suspect2, QStringLiteral("lead"));
    board.connect(suspect1, clue1, QStringLiteral("evidence"));
    board.connect(suspect2, clue2, QStringLiteral("evidence"));
    return board.take();
}

} // namespace

// The functions have internal linkage and are reached from outside through this table. A new
// template needs the array size raised here and in the class; too many entries do not compile,
// while too few would leave a last entry without a function.
const std::array<ResearchBoardTemplate, 6> ResearchBoardTemplate::all{{
    {"blank", "Blank", "Empty board", &researchBoardTemplatesBlank},
    {"character", "Character Profile", "Appearance, backstory, arc", &character},
    {"worldbuilding", "World Building", "Setting, culture, history", &researchBoardTemplatesWorldBuilding},
    {"scene", "Scene Research", "Location, period, sensory", &scene},
    {"mood", "Mood Board", "Tone, themes, atmosphere", &mood},
    {"investigation", "Investigation", "Suspects, clues, red-string connections", &investigation},
}};

} // namespace brevadine::app
