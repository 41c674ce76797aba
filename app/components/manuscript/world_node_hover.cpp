// app/components/manuscript/world_node_hover.cpp
#include "app/components/manuscript/world_node_hover.h"

#include "app/components/manuscript/rich_document_parser.h"
#include "richtext/document/app_attributes.h"

#include <algorithm>
#include <array>
#include <set>

namespace brevadine::app {

using protocol::WorldNodeType;

namespace {

// Answers what a hover card needs to know, mostly as functions without state. worldNodeMarkAt
// finds the mention; the width and maximum height come from the overlay's size and feed
// positionWorldNodeHoverCard; populatedFields, notesText and worldNodeTypeLook turn a node into
// what is shown. HoverDismissalController alone keeps state: its m_timer is set while a close is
// pending.
constexpr double kMargin = 12;
constexpr double kOverlap = 4;

// No mark, a value that is not a string and an empty string all give nullopt, so an empty mark
// never counts as a mention.
std::optional<QString> markValue(const richtext::Document &document, qsizetype offset)
{
    const richtext::Attribute *mark = document.collectStyle(offset, 1).attribute(richtext::app_keys::worldNode);
    if (mark == nullptr || !mark->value().is_string())
        return std::nullopt;
    const QString value = richtext::toQString(mark->value());
    return value.isEmpty() ? std::nullopt : std::optional(value);
}

// One row per type, in the order of WorldNodeType.
constexpr std::array kTypeLooks{
    WorldNodeTypeLook{WorldNodeType::folder, u"Folder", "folder", 0xFFD8B56A},
    WorldNodeTypeLook{WorldNodeType::character, u"Character", "person", 0xFF5BA4E6},
    WorldNodeTypeLook{WorldNodeType::location, u"Location", "location_on", 0xFF5BC97D},
    WorldNodeTypeLook{WorldNodeType::language, u"Language", "language", 0xFF9B8CEA},
    WorldNodeTypeLook{WorldNodeType::religion, u"Religion", "church", 0xFFB99CE6},
    WorldNodeTypeLook{WorldNodeType::education, u"Education", "school", 0xFFE6B964},
    WorldNodeTypeLook{WorldNodeType::food, u"Food", "restaurant", 0xFFE89B5B},
    WorldNodeTypeLook{WorldNodeType::species, u"Species", "category", 0xFF4FC9C0},
    WorldNodeTypeLook{WorldNodeType::time, u"Time", "access_time", 0xFF8FA8C4},
    WorldNodeTypeLook{WorldNodeType::historicalEvent, u"Historical Event", "history", 0xFFC9A05B},
    WorldNodeTypeLook{WorldNodeType::magic, u"Magic", "auto_stories", 0xFFC07BE6},
    WorldNodeTypeLook{WorldNodeType::weapon, u"Weapon", "gavel", 0xFFE67B7B},
    WorldNodeTypeLook{WorldNodeType::armor, u"Armor", "shield", 0xFF7BA8E6},
    WorldNodeTypeLook{WorldNodeType::business, u"Business", "business", 0xFF8FA8B5},
    WorldNodeTypeLook{WorldNodeType::transportation, u"Transportation", "directions_car", 0xFF5BC2E6},
    WorldNodeTypeLook{WorldNodeType::commerce, u"Commerce", "shopping_cart", 0xFF6BC98A},
    WorldNodeTypeLook{WorldNodeType::war, u"War", "military_tech", 0xFFD85B5B},
    WorldNodeTypeLook{WorldNodeType::government, u"Government", "account_balance", 0xFF7B92E6},
    WorldNodeTypeLook{WorldNodeType::flora, u"Flora", "grass", 0xFF7BC95B},
    WorldNodeTypeLook{WorldNodeType::fauna, u"Fauna", "pets", 0xFFCC9966},
    WorldNodeTypeLook{WorldNodeType::culture, u"Culture", "theater_comedy", 0xFFE67BB5},
    WorldNodeTypeLook{WorldNodeType::sport, u"Sport", "sports_basketball", 0xFFE6A65B},
};

} // namespace

std::optional<WorldNodeMark> worldNodeMarkAt(const richtext::Document &document, qsizetype offset)
{
    const qsizetype length = document.length();
    // An empty document gives 0 here, and the loop then rejects both 0 and -1.
    const qsizetype at = std::clamp<qsizetype>(offset, 0, std::max<qsizetype>(length - 1, 0));
    for (const qsizetype p : {at, at - 1}) {
        if (p < 0 || p >= length)
            continue;
        const std::optional<QString> value = markValue(document, p);
        if (!value)
            continue;
        qsizetype start = p;
        // Compares values, so touching mentions of one value read as a single run. With a run over
        // 5 to 9 and the pointer at 10, p = 10 has no mark, p = 9 has one, and the walk ends at 5.
        while (start > 0 && markValue(document, start - 1) == value)
            --start;
        return WorldNodeMark{*value, start};
    }
    return std::nullopt;
}

double worldNodeHoverCardWidth(const QSizeF &overlaySize)
{
    // 324 is the full 300 plus 12 on each side; a layer 200 wide gives 176.
    return overlaySize.width() >= 324 ? 300 : overlaySize.width() - 24;
}

double worldNodeHoverCardMaxHeight(const QSizeF &overlaySize)
{
    // A layer 400 high gives 376; below 204 the floor of 180 holds, above 544 the cap of 520.
    return std::clamp(overlaySize.height() - 24, 180.0, 520.0);
}

WorldNodeHoverPlacement positionWorldNodeHoverCard(const QSizeF &overlaySize, const QRectF &anchor, double maxHeight,
                                                   double width)
{
    // The inner max keeps the upper bound from falling below kMargin on a narrow layer, which
    // std::clamp does not allow. A 300 wide card on an 800 wide layer starts at 488 at most.
    const double left = std::clamp(anchor.left(), kMargin, std::max(kMargin, overlaySize.width() - width - kMargin));
    const double top = anchor.bottom() - kOverlap;
    // Tested with maxHeight, not the card's real height, so the side does not depend on the
    // content. On a layer 600 high with a maximum of 520, a mention ending at 60 gives top = 56,
    // and 576 <= 588 fits.
    if (top + maxHeight <= overlaySize.height() - kMargin)
        return WorldNodeHoverPlacement{.left = left, .top = top};
    // On the same layer a mention starting at 400 gives bottom = 196, so the card ends at 404, 4
    // pixels inside the mention.
    return WorldNodeHoverPlacement{.left = left, .bottom = std::max(kMargin, overlaySize.height() - anchor.top() - kOverlap)};
}

void HoverDismissalController::schedule()
{
    cancel();
    m_timer = m_clock.startTimer(kDelay, [this] {
        // Cleared first, so isScheduled() is already false inside m_onDismiss and a schedule()
        // made there is not wiped out afterwards.
        m_timer.reset();   // a clock allows this from inside the timer's own callback
        m_onDismiss();
    });
}

std::vector<std::pair<QString, QString>> populatedFields(const protocol::WorldNode &node,
                                                         const std::vector<protocol::WorldNodeTemplate> &templates)
{
    std::vector<std::pair<QString, QString>> fields;
    if (!node.extraFields || node.extraFields->isEmpty())
        return fields;
    const protocol::WorldNodeTemplate *matching = nullptr;
    for (const protocol::WorldNodeTemplate &candidate : templates)   // the last one of the id wins
        if (node.templateId && candidate.id == node.templateId)
            matching = &candidate;
    std::set<QString> declared;
    if (matching) {
        for (const protocol::WorldNodeTemplateField &field : matching->fields) {
            // Recorded before the value is looked at, or an unticked checkbox would be listed by
            // the last loop under its raw name.
            declared.insert(field.name);
            const QString *stored = node.extraFields->find(field.name);
            const QString value = stored ? stored->trimmed() : QString();
            if (value.isEmpty())
                continue;
            if (field.fieldType == u"checkbox") {
                if (value.toLower() == u"true")
                    fields.emplace_back(field.label, QStringLiteral("Yes"));
                continue;
            }
            fields.emplace_back(field.label, value);
        }
    }
    // Without a matching template nothing is declared, and each field that is not blank appears
    // under its stored name.
    for (const auto &[name, stored] : *node.extraFields) {
        const QString value = stored.trimmed();
        if (!declared.contains(name) && !value.isEmpty())
            fields.emplace_back(name, value);
    }
    return fields;
}

QString notesText(const std::optional<QString> &notes)
{
    if (!notes || notes->trimmed().isEmpty())
        return {};
    // Trimmed again because the parsed text can be blank even where the stored form was not.
    return parseRichDocument(*notes).toPlainText().trimmed();
}

// The reference points into a static table, so a caller may keep it.
const WorldNodeTypeLook &worldNodeTypeLook(WorldNodeType type)
{
    const auto it = std::ranges::find(kTypeLooks, type, &WorldNodeTypeLook::type);
    return it == kTypeLooks.end() ? kTypeLooks[1] : *it;
}

} // namespace brevadine::app
