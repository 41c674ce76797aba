// app/workspace/tree/section_look.cpp
#include "app/workspace/tree/section_look.h"

#include <algorithm>
#include <array>

namespace brevadine::app {
namespace {

// Looks up a section's row in kSections and joins its numbers to a palette colour: the row gives
// the lightness or the lift, the palette the hue and saturation, so the sections share a hue and
// are told apart by lightness. Nothing is cached, so a changed palette shows at the next call.
struct SectionRow
{
    const char *title;
    double lightness;
    double backgroundLift;
};
constexpr std::array<SectionRow, 3> kSections{
    SectionRow{"Books", 0.70, 0},
    SectionRow{"World Building", 0.61, 0.025},
    SectionRow{"Planning", 0.52, 0.05}};

// The section's numeric value is the index, so the rows must stay in the enum's order.
const SectionRow &sectionLookRowOf(WSSection section) { return kSections[static_cast<size_t>(section)]; }

} // namespace

QString sectionTitle(WSSection section, std::optional<protocol::ProjectType> projectType)
{
    if (section == WSSection::books && projectType == protocol::ProjectType::screenplay)
        return QStringLiteral("Scripts");
    return QString::fromLatin1(sectionLookRowOf(section).title);
}

QColor sectionColor(WSSection section, const BrevadineColors &colors)
{
    const QColor info = QColor::fromRgba(colors.info).toHsl();
    const float hue = std::max(info.hslHueF(), 0.0f);   // a grey has no hue: Qt says -1
    return QColor::fromHslF(hue, std::clamp(info.hslSaturationF(), 0.30f, 0.72f), static_cast<float>(sectionLookRowOf(section).lightness));
}

QColor sectionBackground(WSSection section, const BrevadineColors &colors)
{
    const QColor base = QColor::fromRgba(colors.interfaceBlue).toHsl();
    // A lightness of 0.97 lifted by 0.05 would be 1.02 and is held to 1.
    const float lightness = std::clamp(base.lightnessF() + static_cast<float>(sectionLookRowOf(section).backgroundLift), 0.0f, 1.0f);
    return QColor::fromHslF(std::max(base.hslHueF(), 0.0f), base.hslSaturationF(), lightness, base.alphaF());
}

} // namespace brevadine::app
