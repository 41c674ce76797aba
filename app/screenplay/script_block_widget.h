// app/screenplay/script_block_widget.h: one script block in the editor: a text field set in the
// block's layout, the element label with its type menu above the focused block, and the names
// offered under a character cue or a scene heading. It changes nothing itself: every edit goes
// out through its callbacks, and the editor gives it the changed block back.
#pragma once

#include "export/screenplay/script_model.h"
#include "export/screenplay/script_profile_rules.h"

#include <QColor>
#include <QStringList>
#include <QTextEdit>
#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace brevadine::app {

class FlowLayout;

// The block's text field: it grows with its text instead of scrolling.
class ScriptTextField : public QTextEdit
{
    Q_OBJECT
public:
    static constexpr int kLineHeightPercent = 140;

    explicit ScriptTextField(QWidget *parent = nullptr);
    // Sets every paragraph at the script's line height; typed paragraphs inherit it.
    void applyLineHeight();
    [[nodiscard]] QSize sizeHint() const override;
    // As tall as its text but only a few letters wide: a narrow sheet wraps the text instead of
    // the field holding the sheet wider than the window leaves it.
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
};

// Each callback gets the block's id as it is now: a block made in the editor takes its stored id
// at its first save while its view stays.
struct ScriptBlockCallbacks
{
    std::function<void(const QString &id, const QString &text)> onChanged;
    std::function<void(const QString &id)> onTap;
    std::function<void(const QString &id, screenplay::ScriptElementType)> onTypeChanged;
    std::function<void(const QString &id, const QString &name)> onSuggestionSelected;
};

class ScriptBlockWidget : public QWidget
{
    Q_OBJECT
public:
    ScriptBlockWidget(ScriptBlockCallbacks callbacks, QWidget *parent = nullptr);

    // Shows the block; the field's text is replaced only when the block's text or type changed
    // and what it should show differs from what it shows, so the caret stays while typing.
    void setBlock(const screenplay::ScriptBlock &block, const screenplay::ScriptProfileRules &rules, bool focused, bool showElementLabels,
                  const QStringList &characterSuggestions, const QStringList &locationSuggestions);

    // The text's colour, chosen for the page it is set on.
    void setInk(const QColor &ink);
    [[nodiscard]] ScriptTextField *field() const { return m_field; }
    [[nodiscard]] const screenplay::ScriptBlock &block() const { return m_block; }
    // Whether the last setBlock() showed it as the focused block.
    [[nodiscard]] bool showsFocused() const { return m_focused; }
    // The names offered now, in order.
    [[nodiscard]] QStringList shownSuggestions() const { return m_shownSuggestions; }
    [[nodiscard]] bool labelShown() const;

    // Upper case when the layout asks for capitals, else the text unchanged.
    [[nodiscard]] static QString displayText(const screenplay::ScriptBlock &block, const screenplay::ScriptProfileRules &rules);
    // The candidates that start with the typed text and are not that text already.
    [[nodiscard]] static QStringList suggestionsFor(const QString &typed, const QStringList &candidates);
    // The left indent of a block `width` wide: the printed page's on a sheet as wide as its
    // column, less in step on a narrower one, and never so much that less than `room` is left
    // for the text and the label over it.
    [[nodiscard]] static int indentFor(const screenplay::ScriptElementLayout &layout, int width, int room);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void applyIndent();
    // What a block keeps beside its indent: a few words of the script, and the widest label row.
    [[nodiscard]] int textRoom() const;
    void takeFocusWhenShown();
    void setFieldText(const QString &text);
    void showSuggestions();
    void ensureLabelRow();
    void ensureChips();

    ScriptBlockCallbacks m_callbacks;
    screenplay::ScriptBlock m_block;
    screenplay::ScriptElementLayout m_layout;
    bool m_shown = false;
    bool m_focused = false;
    bool m_settingText = false;
    bool m_wantsFocus = false;   // focused before it was shown
    QStringList m_characterSuggestions;
    QStringList m_locationSuggestions;
    QStringList m_shownSuggestions;
    bool m_fieldFilled = false;   // the field wears the focused fill
    QColor m_ink = QColor(0xE6, 0xE7, 0xF0);
    QVBoxLayout *m_column;
    QWidget *m_labelRow = nullptr;
    QLabel *m_label = nullptr;
    QToolButton *m_typeMenu = nullptr;
    ScriptTextField *m_field;
    QWidget *m_chips = nullptr;
    FlowLayout *m_chipLayout = nullptr;
};

} // namespace brevadine::app
