// app/illustrations/reference_chips.cpp
#include "app/illustrations/reference_chips.h"

#include "app/components/flow_layout.h"
#include "app/illustrations/illustration_picture.h"
#include "app/picture_studio/picture_book_images.h"

#include <QHBoxLayout>
#include <QPushButton>

#include <algorithm>

namespace brevadine::app {

using protocol::Uuid;

// Keeps a choice of references as an ordered id list and shows it as a row of checkable buttons.
// The row never edits the choice: a click only hands the id to onToggle, and the checks follow the
// list given to the next setChips. Buttons and chips are parallel vectors, matched by index, so
// they must be rebuilt together.
void toggleReference(std::vector<Uuid> &chosen, const Uuid &id)
{
    // Order is kept: toggling b in a, b, c leaves a, c, and toggling it again gives a, c, b.
    if (const auto found = std::ranges::find(chosen, id); found != chosen.end())
        chosen.erase(found);
    else
        chosen.push_back(id);
}

namespace {

const QString kChipStyle = QStringLiteral(
    "QPushButton { border: 1px solid #C9CBDA; border-radius: 14px; padding: 4px 12px; background: #FFFFFF; color: #30344B; text-align: left; }"
    "QPushButton:checked { background: #E3E6FB; border-color: #4B57D8; color: #1E2470; font-weight: 600; }"
    "QPushButton:focus { border: 2px solid #4B57D8; }");

// Compares position by position, so the same chips in another order count as changed.
bool sameChips(const std::vector<ReferenceChip> &a, const std::vector<ReferenceChip> &b)
{
    return std::ranges::equal(a, b, [](const ReferenceChip &x, const ReferenceChip &y) {
        return x.id == y.id && x.label == y.label && x.thumbnailPath == y.thumbnailPath;
    });
}

} // namespace

ReferenceChips::ReferenceChips(int spacing, PictureBookImages *images, QWidget *parent)
    : QWidget(parent), m_flow(new FlowLayout(spacing, this)), m_images(images)
{
    m_flow->setContentsMargins(0, 0, 0, 0);
}

void ReferenceChips::setChips(const std::vector<ReferenceChip> &chips, const std::vector<Uuid> &chosen)
{
    // When only the choice changed the buttons stay, which keeps the keyboard focus and the button
    // whose click may be running right now.
    if (!sameChips(chips, m_chips) || m_buttons.size() != chips.size()) {
        for (QPushButton *button : m_buttons)
            delete button;
        m_buttons.clear();
        m_chips = chips;
        for (const ReferenceChip &each : m_chips) {
            auto *button = new QPushButton(this);
            button->setObjectName(QStringLiteral("referenceChip"));
            button->setCheckable(true);
            button->setStyleSheet(kChipStyle);
            button->setMaximumWidth(240);
            button->setAccessibleName(each.label);
            button->setToolTip(each.label);
            // With a thumbnail, 32 pixels are set aside: the picture covers x 6 to 32, the text
            // starts after a padding of 36, and the label is cut at 168 instead of 200.
            const int lead = each.thumbnailPath.isEmpty() ? 0 : 32;
            if (lead) {
                protocol::IllustrationAsset shown;
                shown.storagePath = each.thumbnailPath;
                shown.pixelWidth = each.thumbnailWidth;
                shown.pixelHeight = each.thumbnailHeight;
                auto *thumb = new IllustrationPicture(shown, m_images, 4, button);
                thumb->setGeometry(6, 3, 26, 26);
                // Clicks on the thumbnail fall through to the button beneath.
                thumb->setAttribute(Qt::WA_TransparentForMouseEvents);
                button->setMinimumHeight(32);
                button->setStyleSheet(kChipStyle + QStringLiteral("QPushButton { padding-left: %1px; }").arg(lead + 4));
            }
            // The full label stays available in the tooltip and the accessible name.
            button->setText(button->fontMetrics().elidedText(each.label, Qt::ElideRight, 200 - lead));
            // The id is copied because `each` refers into m_chips, which a later rebuild replaces.
            // onToggle is looked up at the click, so it may be set after the chips are made.
            const Uuid id = each.id;
            connect(button, &QPushButton::clicked, this, [this, id] { if (onToggle) onToggle(id); });
            m_flow->addWidget(button);
            m_buttons.push_back(button);
        }
    }
    // A click has already flipped the button by itself; this sets it to what the list says.
    // setChecked does not emit clicked, so onToggle is not called again.
    for (size_t n = 0; n < m_buttons.size(); ++n)
        m_buttons[n]->setChecked(std::ranges::find(chosen, m_chips[n].id) != chosen.end());
}

// The first chip with the label wins when labels repeat. The pointer holds only until the next
// rebuild.
QPushButton *ReferenceChips::chip(const QString &label) const
{
    for (size_t n = 0; n < m_chips.size(); ++n)
        if (m_chips[n].label == label)
            return m_buttons[n];
    return nullptr;
}

} // namespace brevadine::app

#include "moc_reference_chips.cpp"
