// app/screenplay/screenplay_title_page_dialog.h: the five lines of a script's title page in
// one dialog; "Save" hands back what the fields hold, trimmed, and "Cancel" nothing.
#pragma once

#include "app/dialogs/brevadine_dialog.h"
#include "export/screenplay/screenplay_title_page.h"

#include <array>

class QLineEdit;

namespace brevadine::app {

class ScreenplayTitlePageDialog : public BrevadineDialog
{
    Q_OBJECT
public:
    ScreenplayTitlePageDialog(ProviderContainer &container, const screenplay::ScreenplayTitlePageData &data, QWidget *parent);
    static QCoro::Task<std::optional<screenplay::ScreenplayTitlePageData>> show(ProviderContainer &container, QWidget *parent,
                                                                                screenplay::ScreenplayTitlePageData data);
    // The inputs in order: title, credit, contact, draft date, revision label.
    [[nodiscard]] const std::array<QLineEdit *, 5> &fields() const { return m_fields; }
    [[nodiscard]] screenplay::ScreenplayTitlePageData edited() const;

private:
    std::array<QLineEdit *, 5> m_fields{};
    DialogAnswer<screenplay::ScreenplayTitlePageData> m_answer = std::make_shared<std::optional<screenplay::ScreenplayTitlePageData>>();
};

} // namespace brevadine::app
