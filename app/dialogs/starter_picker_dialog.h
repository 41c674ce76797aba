// app/dialogs/starter_picker_dialog.h: the frame of the dialogs that create a planning item from
// a starter: its name above a grid of starter cards, then Cancel and Create (Enter in the name
// creates too). Each dialog adds its cards and says what Create makes.
#pragma once

#include "app/dialogs/brevadine_dialog.h"
#include "app/dialogs/dialog_fields.h"
#include "app/dialogs/starter_cards.h"

namespace brevadine::app {

class StarterPickerDialog : public BrevadineDialog
{
    Q_OBJECT
protected:
    StarterPickerDialog(ProviderContainer &container, const QString &title, const FieldDecoration &name,
                        StarterCardGrid::Shape shape, QWidget *parent);
    // Once the cards are in: marks the first pick and lays the form out under `section`.
    void finishForm(const QString &pickedId, const QString &section);

    void setBusy(bool busy) override;
    virtual void choose(const QString &id) = 0;   // the starter Create will use
    virtual void create() = 0;

    [[nodiscard]] DialogTextField *nameField() const { return m_name; }
    [[nodiscard]] StarterCardGrid *starters() const { return m_starters; }

private:
    DialogTextField *m_name;
    StarterCardGrid *m_starters;
    DialogButton *m_cancel = nullptr;
    DialogButton *m_create = nullptr;
};

} // namespace brevadine::app
