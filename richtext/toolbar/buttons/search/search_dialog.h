// richtext/toolbar/buttons/search/search_dialog.h: the find bar of a rich-text editor, at the foot
// of its window: a search field with the match counter, previous and next, and the case and
// whole-word options. Each match is selected in the editor through its controller; overlapping
// matches all count.
#pragma once

#include "richtext/toolbar/base_button/base_button.h"

#include <QDialog>
#include <QTimer>

#include <qcoro/qcorotask.h>

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace brevadine::richtext {

class RichToolbarSearchDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kDebounceMs = 300;

    RichToolbarSearchDialog(RichController &controller, const RichToolbarButtonContext &context, QWidget *parent);
    // Shown at the foot of parent's window until it closes.
    static QCoro::Task<> show(QWidget *parent, RichController &controller, RichToolbarButtonContext context);

    // "", "0/0", or the current match and the count: "1/3".
    [[nodiscard]] QString matchLabel() const;
    [[nodiscard]] const QList<qsizetype> &matches() const { return m_offsets; }
    [[nodiscard]] int currentIndex() const { return m_index; }
    [[nodiscard]] int searchCount() const { return m_searches; }   // searches run so far
    [[nodiscard]] QLineEdit *field() const { return m_field; }
    [[nodiscard]] QCheckBox *caseSensitiveBox() const { return m_caseSensitive; }
    [[nodiscard]] QCheckBox *wholeWordBox() const { return m_wholeWord; }
    [[nodiscard]] bool settingsShown() const;
    void toggleSettings();
    void moveToNext();
    void moveToPrevious();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void textChanged(const QString &value);
    void findText();
    void moveToPosition();
    void clearSelection();
    void updateLook();

    RichController &m_controller;
    QString m_text;
    QList<qsizetype> m_offsets;
    int m_index = 0;
    int m_searches = 0;
    QTimer m_debounce;   // a value member: it stops with the dialog, so no search runs after it
    QWidget *m_settings;
    QCheckBox *m_caseSensitive;
    QCheckBox *m_wholeWord;
    QToolButton *m_settingsButton;
    QLineEdit *m_field;
    QLabel *m_label;
    QToolButton *m_previous;
    QToolButton *m_next;
};

class RichToolbarSearchButton : public RichToolbarBaseButton
{
    Q_OBJECT
public:
    RichToolbarSearchButton(RichController *controller, const RichToolbarBaseButtonOptions &options,
                            const RichToolbarButtonContext &context, QWidget *parent = nullptr);

protected:
    [[nodiscard]] QString defaultTooltip() const override { return text(EditorMessage::search); }
};

} // namespace brevadine::richtext
