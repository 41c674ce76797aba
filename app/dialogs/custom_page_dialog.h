// app/dialogs/custom_page_dialog.h: creates a front- or back-matter page of a book, or edits one:
// its type among those that still fit the book, an optional title and rich-text content.
#pragma once

#include "app/dialogs/brevadine_dialog.h"
#include "protocol/records.h"

#include <memory>
#include <set>
#include <vector>

namespace brevadine::app {

class DialogChoiceField;
class DialogTextField;
class RichTextBox;

// Which side of the book a page type belongs to; blank and custom pages serve both.
enum class MatterSide { Front, Back, Both };

struct MatterPageTypeRow
{
    protocol::FrontMatterPageType type;
    MatterSide side;
    const char *icon;   // a Material icon name
};

// Every type in the order the dialog lists them.
[[nodiscard]] const std::vector<MatterPageTypeRow> &matterPageTypeRows();

// The types a page may take: blank and custom always; a named type of the page's side only when
// the book does not use it yet, or it is the edited page's own.
[[nodiscard]] std::vector<protocol::FrontMatterPageType> availableMatterPageTypes(
    const std::set<protocol::FrontMatterPageType> &existing, bool isBackMatter,
    std::optional<protocol::FrontMatterPageType> editedType = std::nullopt);

struct CustomPageDialogInputs
{
    protocol::Uuid bookId;
    QString bookTitle;
    std::set<protocol::FrontMatterPageType> existingTypes;   // front and back together
    bool isBackMatter = false;
    qint64 initialSortOrder = 0;
    std::optional<protocol::FrontMatterPage> page;          // edit mode when given
};

class NewCustomPageDialog : public BrevadineDialog
{
    Q_OBJECT
public:
    NewCustomPageDialog(ProviderContainer &container, CustomPageDialogInputs inputs,
                        std::shared_ptr<std::optional<protocol::FrontMatterPage>> result, QWidget *parent);
    // The page the server returned, or none when closed without saving.
    static QCoro::Task<std::optional<protocol::FrontMatterPage>> show(ProviderContainer &container, QWidget *parent,
                                                                      CustomPageDialogInputs inputs);

protected:
    void setBusy(bool busy) override;

private:
    [[nodiscard]] protocol::FrontMatterPageType chosenType() const;
    void save();

    CustomPageDialogInputs m_inputs;
    std::shared_ptr<std::optional<protocol::FrontMatterPage>> m_result;
    DialogChoiceField *m_type;
    DialogTextField *m_title;
    RichTextBox *m_content;
    DialogButton *m_cancel;
    DialogButton *m_save;
};

} // namespace brevadine::app
