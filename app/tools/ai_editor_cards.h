// app/tools/ai_editor_cards.h: the two kinds of card in the AI Editor's results: the style report
// of the on-device figures, and one card per suggested replacement with its Apply action. Views
// only: the only state they keep is whether a suggestion card shows its explanation.
#pragma once

#include "app/theme/brevadine_colors.h"
#include "app/writing_aids/editor_review.h"
#include "app/writing_aids/text_stats.h"

#include <QColor>
#include <QFrame>

#include <functional>

class QLabel;
class QPushButton;
class QToolButton;
class QVariantAnimation;

namespace brevadine::app {

// The colour of a suggestion type and of a severity's dot.
[[nodiscard]] QColor suggestionTypeColor(const QString &type, const BrevadineColors &colors);
[[nodiscard]] QColor severityColor(const QString &severity);

// Four figures in tiles, then the overused words, the adverbs and the long sentences, each only
// when there are any. Shown only for figures of at least one word.
class StyleReportCard : public QFrame
{
    Q_OBJECT
public:
    StyleReportCard(const TextStats &stats, const BrevadineColors &colors, const QColor &primary, QWidget *parent = nullptr);
};

class SuggestionCard : public QFrame
{
    Q_OBJECT
public:
    SuggestionCard(const Suggestion &suggestion, const BrevadineColors &colors, std::function<void()> apply,
                   QWidget *parent = nullptr);
    // The look of an applied suggestion: faded, with a check mark in place of "Apply".
    void setApplied(bool applied);
    [[nodiscard]] bool isApplied() const { return m_applied; }
    [[nodiscard]] bool isExpanded() const { return m_expanded; }
    [[nodiscard]] double opacity() const { return m_opacity; }   // 0.45 once applied, after a 200 ms fade
    [[nodiscard]] QString type() const { return m_type; }
    [[nodiscard]] QPushButton *applyButton() const { return m_apply; }
    [[nodiscard]] QToolButton *expandButton() const { return m_expand; }
protected:
    void paintEvent(QPaintEvent *event) override;
private:
    void setExpanded(bool expanded);

    QString m_type;
    QColor m_border;
    QPushButton *m_apply;
    QLabel *m_appliedMark;
    QToolButton *m_expand;
    QLabel *m_explanation;
    QVariantAnimation *m_fade;
    double m_opacity = 1.0;
    bool m_applied = false;
    bool m_expanded = false;
};

} // namespace brevadine::app
