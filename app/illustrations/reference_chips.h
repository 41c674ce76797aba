// app/illustrations/reference_chips.h: the references an author picks for a generation: the ids
// in the order chosen (that order is sent), and a wrapping row of toggle chips that shows them.
#pragma once

#include "protocol/values/uuid.h"

#include <QWidget>

#include <functional>
#include <vector>

class QPushButton;

namespace brevadine::app {

class FlowLayout;
class PictureBookImages;

// Removes the id when present, else adds it at the end.
void toggleReference(std::vector<protocol::Uuid> &chosen, const protocol::Uuid &id);

struct ReferenceChip
{
    protocol::Uuid id;
    QString label;
    QString thumbnailPath;   // a storage path: a 26 × 26 picture before the label; empty: none
    int thumbnailWidth = 0;
    int thumbnailHeight = 0;
};

class ReferenceChips : public QWidget
{
    Q_OBJECT
public:
    ReferenceChips(int spacing, PictureBookImages *images, QWidget *parent = nullptr);
    // Made again only when the chips changed; each shows whether its id is in `chosen`.
    void setChips(const std::vector<ReferenceChip> &chips, const std::vector<protocol::Uuid> &chosen);
    [[nodiscard]] QPushButton *chip(const QString &label) const;
    std::function<void(const protocol::Uuid &)> onToggle;
private:
    FlowLayout *m_flow;
    PictureBookImages *m_images;
    std::vector<ReferenceChip> m_chips;
    std::vector<QPushButton *> m_buttons;
};

} // namespace brevadine::app
