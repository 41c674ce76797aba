// app/workspace/tree/tree_icons.cpp
#include "app/workspace/tree/tree_icons.h"

#include <array>

namespace brevadine::app {
namespace {

// Indexed by WorldNodeType.
struct WorldRow
{
    const char *icon;   // a Material icon name
    // Alpha is the top byte; FF is opaque.
    Argb color;
};
// Row order must follow the enum, since lookups cast the value straight to an index. A row too
// many fails to compile, but a missing one would leave a null icon name at the end.
constexpr std::array<WorldRow, 22> kWorldTypes{
    WorldRow{"folder", 0xFFD8B56A}, {"person", 0xFF5BA4E6}, {"location_on", 0xFF5BC97D},
    {"language", 0xFF9B8CEA}, {"church", 0xFFB99CE6}, {"school", 0xFFE6B964},
    {"restaurant", 0xFFE89B5B}, {"category", 0xFF4FC9C0}, {"access_time", 0xFF8FA8C4},
    {"history", 0xFFC9A05B}, {"auto_stories", 0xFFC07BE6}, {"gavel", 0xFFE67B7B},
    {"shield", 0xFF7BA8E6}, {"business", 0xFF8FA8B5}, {"directions_car", 0xFF5BC2E6},
    {"shopping_cart", 0xFF6BC98A}, {"military_tech", 0xFFD85B5B}, {"account_balance", 0xFF7B92E6},
    {"grass", 0xFF7BC95B}, {"pets", 0xFFCC9966}, {"theater_comedy", 0xFFE67BB5},
    {"sports_basketball", 0xFFE6A65B}};

// Indexed by WSPlanningCat.
constexpr std::array<WorldRow, 5> kTreeIconsCategories{
    WorldRow{"account_tree", 0xFFB98CEA}, {"dashboard_customize", 0xFF4FC9C0}, {"history_edu", 0xFFE6B964},
    {"timeline", 0xFF5BA4E6}, {"sticky_note_2", 0xFFE6D15B}};

// Indexed by FrontMatterPageType.
constexpr std::array<const char *, 15> kPageTypes{
    "title", "copyright", "favorite_border", "format_quote", "list_alt", "text_snippet",
    "notes", "people_outline", "menu_book", "start", "last_page", "comment",
    "person_outline", "crop_portrait", "edit_note"};

// fromRgba keeps the alpha byte, which QColor's plain QRgb constructor ignores.
NodeLook look(const char *icon, Argb color) { return NodeLook{QString::fromLatin1(icon), QColor::fromRgba(color)}; }
// The index is not range-checked, so a new category needs its row in the table first.
NodeLook categoryLook(WSPlanningCat category)
{
    const WorldRow &row = kTreeIconsCategories[static_cast<size_t>(category)];
    return look(row.icon, row.color);
}

} // namespace

// Colours are fixed here except for scenes, which take theirs from the theme.
NodeLook nodeLook(const WSNode &node, const BrevadineColors &colors)
{
    switch (node.kind) {
    case WSKind::book: return look("menu_book", 0xFF6366F1);
    case WSKind::pictureBook: return look("auto_stories", 0xFFD47A63);
    case WSKind::pictureBookPage: return look("description", 0xFFD47A63);
    case WSKind::comicBook: return look("view_quilt", 0xFF7D67C7);
    case WSKind::screenplayProject:
    case WSKind::screenplayDocument: return look("theaters", 0xFF9A6A4F);
    case WSKind::screenplaySeason: return look("layers", 0xFF9A6A4F);
    case WSKind::frontMatter: return look("menu_book", 0xFF6366F1);
    case WSKind::backMatter: return look("book", 0xFF6366F1);
    case WSKind::customPage:
        // A page without a type gets "note"; a type with value 2 gets "favorite_border". The
        // colour is the same either way.
        return look(node.pageType ? kPageTypes[static_cast<size_t>(*node.pageType)] : "note", 0xFF818CF8);
    case WSKind::draft: return look("edit_note", 0xFF5BA4E6);
    case WSKind::part: return look("bookmarks", 0xFF818CF8);
    case WSKind::chapter: return look("article", 0xFF4FC9C0);
    // The icon alone tells an empty scene from a written one.
    case WSKind::scene: return look(node.isEmpty ? "insert_drive_file" : "description", colors.mist);
    case WSKind::world:
        // Must come before the table lookup, which dereferences the type.
        if (!node.worldType)
            return look("help_outline", 0xFFC4C5DA);
        // A type with value 5, for example, reads the sixth row: "school" in 0xFFE6B964.
        return look(kWorldTypes[static_cast<size_t>(*node.worldType)].icon, kWorldTypes[static_cast<size_t>(*node.worldType)].color);
    case WSKind::planningFolder: return look("folder", 0xFF818CF8);
    case WSKind::planningCat:
    case WSKind::mindMap:
    case WSKind::researchBoard:
    case WSKind::timeline:
    case WSKind::plot:
    // A category heading and the items under it share one look, taken from the node's category
    // rather than its kind. A node without a category is shown as a note.
    case WSKind::note: return categoryLook(node.planningCat.value_or(WSPlanningCat::notes));
    }
    // Reached only by a kind with no case above; it looks the same as a world entry without a
    // type.
    return look("help_outline", 0xFFC4C5DA);
}

// Lets the context menu show a world type exactly as nodeLook shows it in the tree, as both read
// the same table.
NodeLook worldTypeLook(protocol::WorldNodeType type)
{
    const WorldRow &row = kWorldTypes[static_cast<size_t>(type)];
    return look(row.icon, row.color);
}

QString sectionIcon(WSSection section)
{
    switch (section) {
    case WSSection::books: return "auto_stories";
    case WSSection::world: return "public";
    case WSSection::planning: return "lightbulb";
    }
    // A value outside the three sections falls back to the books icon.
    return "auto_stories";
}

} // namespace brevadine::app
