// app/tools/ai_editor_cards.cpp
#include "app/tools/ai_editor_cards.h"

#include "app/components/flow_layout.h"
#include "app/dialogs/dialog_style.h"
#include "common/icons/icon.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace brevadine::app {
namespace {

// Builds the two cards of the editor's results out of plain labels, frames and inline style
// sheets, with small helpers that both cards share for labels, tiles and pills. The report card is
// laid out once from its figures and never changes afterwards. A suggestion card runs the callback
// it was given when Apply is clicked but does not mark itself applied. Its owner calls setApplied
// once the text has really been replaced, and that swaps the button for the check mark, starts the
// fade and changes the background that paintEvent draws.
const QColor kAmber = QColor::fromRgb(0xB8, 0x8A, 0x3B);
const QColor kRed = QColor::fromRgb(0x8A, 0x4A, 0x4A);
const QColor kGreen = QColor::fromRgb(0x5C, 0x8A, 0x64);
// The fallback for both colour functions below: a type or severity they do not know turns grey
// rather than failing.
const QColor kAiEditorCardsGrey = QColor::fromRgb(0x96, 0x98, 0xB4);
// Fills the tiles and pills, and also serves as the background of an applied suggestion card.
const QColor kTileFill = QColor::fromRgb(0xF7, 0xF7, 0xFC);

// Plain text is the default because the content is often the author's prose or a model's reply:
// left to guess, QLabel could read a passage such as "<b>No</b>" as markup and swallow the tags.
QLabel *text(const QString &content, const QString &style, QWidget *parent, Qt::TextFormat format = Qt::PlainText)
{
    auto *label = new QLabel(content, parent);
    label->setTextFormat(format);
    label->setStyleSheet(style);
    return label;
}

// One figure: its label in capitals, the value in bold and a small suffix after it.
QFrame *metricTile(const QString &label, const QString &value, const QString &suffix, bool warning, const BrevadineColors &colors,
               QWidget *parent)
{
    auto *tile = new QFrame(parent);
    // The style sheet below selects by this name. QLabel is itself a QFrame, so a bare QFrame rule
    // would draw the border around each label inside the tile as well.
    tile->setObjectName(QStringLiteral("styleMetric"));
    // The properties keep the figures readable from the widget itself; the label stays in its
    // original case here, while the tile shows it in capitals.
    tile->setProperty("metric", label);
    tile->setProperty("warning", warning);
    tile->setProperty("value", value);
    const QColor ink = warning ? kAmber : QColor::fromRgba(colors.ink);
    tile->setStyleSheet(QStringLiteral("QFrame#styleMetric { background: %1; border: 1px solid %2; border-radius: 10px; }")
                            .arg(cssColor(warning ? withOpacity(kAmber, 0.08) : kTileFill),
                                 cssColor(warning ? withOpacity(kAmber, 0.30) : QColor(0, 0, 0, 14))));
    auto *column = new QVBoxLayout(tile);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(2);
    column->addWidget(text(label.toUpper(), QStringLiteral("font-size: 10px; font-weight: 700; letter-spacing: 0.6px; color: %1;")
                                                .arg(cssColor(withOpacity(QColor::fromRgba(colors.softInk), 0.8))),
                           tile));
    auto *line = new QHBoxLayout;
    line->setSpacing(4);
    line->addWidget(text(value, QStringLiteral("font-size: 15px; font-weight: 700; color: %1;").arg(cssColor(ink)), tile));
    // Without a suffix no label is added, so the row gets no empty item with its own spacing.
    if (!suffix.isEmpty())
        line->addWidget(text(suffix, QStringLiteral("font-size: 11px; color: %1;").arg(cssColor(QColor::fromRgba(colors.softInk))), tile),
                        0, Qt::AlignBottom);
    line->addStretch();
    column->addLayout(line);
    return tile;
}

QLabel *sectionTitle(const QString &title, const BrevadineColors &colors, QWidget *parent)
{
    return text(title, QStringLiteral("font-size: 12px; font-weight: 700; color: %1; margin-top: 6px;").arg(cssColor(QColor::fromRgba(colors.ink))),
                parent);
}

// Shows each word with its count. With countAlways off, a count of 1 is left out: "softly" found
// once reads "softly", found three times "softly ×3". With it on, a single find reads "softly ×1".
QWidget *pills(const std::vector<WordFrequency> &entries, bool countAlways, const BrevadineColors &colors, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *flow = new FlowLayout(6, row);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const WordFrequency &entry : entries) {
        const QString shown = countAlways || entry.count != 1 ? entry.word + QStringLiteral(" ×") + QString::number(entry.count) : entry.word;
        QLabel *pill = text(shown, QStringLiteral("background: %1; border: 1px solid %2; border-radius: 10px; padding: 3px 9px; "
                                                  "font-size: 12px; color: %3;")
                                       .arg(cssColor(kTileFill), cssColor(QColor(0, 0, 0, 18)), cssColor(QColor::fromRgba(colors.ink))),
                            row);
        pill->setObjectName(QStringLiteral("style-pill"));
        flow->addWidget(pill);
    }
    return row;
}

} // namespace

// The match is exact and case-sensitive against the raw type keys, such as "show_vs_tell", not
// against the label shown on the tag. A new type needs its own branch here or it comes out grey.
QColor suggestionTypeColor(const QString &type, const BrevadineColors &colors)
{
    if (type == u"clarity")
        return QColor::fromRgba(colors.info);
    if (type == u"pacing")
        return kAmber;
    if (type == u"dialogue")
        return QColor::fromRgb(0x6F, 0x8A, 0x7A);
    if (type == u"style")
        return QColor::fromRgb(0x7A, 0x5E, 0xA8);
    if (type == u"grammar")
        return kRed;
    if (type == u"show_vs_tell")
        return kGreen;
    return kAiEditorCardsGrey;
}

// Only "significant" and "moderate" have colours of their own; any other value, an empty one
// included, is grey.
QColor severityColor(const QString &severity)
{
    return severity == u"significant" ? kRed : severity == u"moderate" ? kAmber : kAiEditorCardsGrey;
}

// Everything is copied into labels here, so the figures need not outlive the constructor. There is
// no way to update the card: new figures need a new card.
StyleReportCard::StyleReportCard(const TextStats &stats, const BrevadineColors &colors, const QColor &primary, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("styleReportCard"));
    setStyleSheet(QStringLiteral("QFrame#styleReportCard { background: white; border: 1px solid %1; border-radius: 14px; }")
                      .arg(cssColor(QColor(0, 0, 0, 16))));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(8);
    auto *header = new QHBoxLayout;
    header->setSpacing(6);
    auto *icon = new QLabel(this);
    icon->setPixmap(common::Icon("bar_chart", primary, 18).pixmap());
    header->addWidget(icon);
    header->addWidget(text(tr("STYLE REPORT"), QStringLiteral("font-size: 11px; font-weight: 800; letter-spacing: 0.8px; color: %1;").arg(cssColor(primary)),
                           this));
    header->addStretch();
    column->addLayout(header);

    auto *tiles = new QWidget(this);
    auto *flow = new FlowLayout(8, tiles);
    flow->setContentsMargins(0, 0, 0, 0);
    // The readability tile shows the band in words as its value and the score as the suffix, so a
    // reading ease of 64 stands as the band followed by "64/100".
    flow->addWidget(metricTile(tr("Readability"), readabilityBand(stats.readingEase),
                           QString::number(roundedWhole(stats.readingEase)) + QStringLiteral("/100"), false, colors, tiles));
    flow->addWidget(metricTile(tr("Avg sentence"), QString::number(roundedWhole(stats.avgSentenceLength)) + tr(" words"), QString(), false,
                           colors, tiles));
    // Only the adverb and passive voice tiles can turn amber; the first two always pass false.
    flow->addWidget(metricTile(tr("Adverbs"), QString::number(stats.adverbCount), QString(), hasAdverbWarning(stats), colors, tiles));
    flow->addWidget(metricTile(tr("Passive voice"), QString::number(stats.passiveCount), QString(), hasPassiveWarning(stats), colors, tiles));
    column->addWidget(tiles);

    // An overused word is listed because of its count, so the count is always shown; the adverbs
    // further down show theirs only when it is not 1.
    if (!stats.overusedWords.empty()) {
        column->addWidget(sectionTitle(tr("Overused words"), colors, this));
        column->addWidget(pills(stats.overusedWords, true, colors, this));
    }
    if (!stats.topAdverbs.empty()) {
        column->addWidget(sectionTitle(tr("Adverbs"), colors, this));
        column->addWidget(pills(stats.topAdverbs, false, colors, this));
    }
    if (!stats.longSentences.isEmpty()) {
        column->addWidget(sectionTitle(tr("Long sentences (%1)").arg(stats.longSentences.size()), colors, this));
        for (const QString &sentence : stats.longSentences) {
            QLabel *line = text(QStringLiteral("“") + sentence + QStringLiteral("”"),
                                QStringLiteral("font-size: 12px; font-style: italic; color: %1;").arg(cssColor(QColor::fromRgba(colors.softInk))),
                                this);
            line->setObjectName(QStringLiteral("style-long-sentence"));
            line->setWordWrap(true);
            column->addWidget(line);
        }
    }
}

// The suggestion is read only while the card is built: its texts go into labels and its type into
// m_type, so the card holds no reference to an entry that its owner may later replace. Whether the
// suggestion is already applied is not read either; a card starts out as open until setApplied is
// called.
SuggestionCard::SuggestionCard(const Suggestion &suggestion, const BrevadineColors &colors, std::function<void()> apply, QWidget *parent)
    : QFrame(parent), m_type(suggestion.type), m_border(QColor(0, 0, 0, 16)), m_fade(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("suggestionCard"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(8);

    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    const QColor tint = suggestionTypeColor(suggestion.type, colors);
    QLabel *tag = text(suggestionTypeLabel(suggestion.type).toUpper(),
                       QStringLiteral("background: %1; border: 1px solid %2; border-radius: 6px; padding: 2px 7px; font-size: 10px; "
                                      "font-weight: 800; letter-spacing: 0.6px; color: %3;")
                           .arg(cssColor(withOpacity(tint, 0.10)), cssColor(withOpacity(tint, 0.25)), cssColor(tint)),
                       this);
    tag->setObjectName(QStringLiteral("suggestionTag"));
    tag->setProperty("color", tint);
    header->addWidget(tag);
    auto *dot = new QLabel(this);
    dot->setObjectName(QStringLiteral("severityDot"));
    dot->setFixedSize(7, 7);
    dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 3px;").arg(cssColor(severityColor(suggestion.severity))));
    dot->setProperty("color", severityColor(suggestion.severity));
    dot->setToolTip(upperFirst(suggestion.severity) + tr(" severity"));
    header->addWidget(dot);
    header->addStretch();
    m_apply = new QPushButton(tr("Apply"), this);
    m_apply->setObjectName(QStringLiteral("applySuggestion"));
    m_apply->setCursor(Qt::PointingHandCursor);
    m_apply->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1; font-weight: 700; padding: 2px 6px; }"
                                          "QPushButton:focus { border: 1px solid %1; border-radius: 6px; }")
                               .arg(cssColor(kGreen)));
    // The callback is called without a check, so it must hold a function: an empty std::function
    // would throw when clicked.
    connect(m_apply, &QPushButton::clicked, this, [apply = std::move(apply)] { apply(); });
    header->addWidget(m_apply);
    // Placed right after the Apply button and hidden at first. setApplied shows one and hides the
    // other, so the mark appears in the button's place.
    m_appliedMark = new QLabel(this);
    m_appliedMark->setObjectName(QStringLiteral("appliedMark"));
    m_appliedMark->setPixmap(common::Icon("check_circle", withOpacity(kGreen, 0.6), 18).pixmap());
    m_appliedMark->hide();
    header->addWidget(m_appliedMark);
    m_expand = new QToolButton(this);
    m_expand->setObjectName(QStringLiteral("expandSuggestion"));
    m_expand->setAutoRaise(true);
    m_expand->setToolTip(tr("Explanation"));
    m_expand->setIcon(common::Icon("expand_more", QColor::fromRgba(colors.softInk), 18));
    connect(m_expand, &QToolButton::clicked, this, [this] { setExpanded(!m_expanded); });
    header->addWidget(m_expand);
    column->addLayout(header);

    // Adds one framed passage to the card. The name does double duty: it is the selector that
    // keeps the border off the labels inside, and with "Text" added it names the body, so
    // "originalBlock" holds "originalBlockText". The lambda captures locals by reference and must
    // not be kept past the constructor.
    const auto block = [&](const QString &label, const QString &content, const QColor &color, double fill, double border, const char *name) {
        auto *box = new QFrame(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 8px; }")
                               .arg(box->objectName(), cssColor(withOpacity(color, fill)), cssColor(withOpacity(color, border))));
        auto *lines = new QVBoxLayout(box);
        lines->setContentsMargins(10, 6, 10, 8);
        lines->setSpacing(2);
        lines->addWidget(text(label, QStringLiteral("font-size: 10px; font-weight: 700; color: %1;").arg(cssColor(color)), box));
        QLabel *body = text(content, QStringLiteral("font-size: 13px; color: %1;").arg(cssColor(QColor::fromRgba(colors.ink))), box);
        body->setObjectName(QString::fromLatin1(name) + QStringLiteral("Text"));
        body->setWordWrap(true);
        body->setTextInteractionFlags(Qt::TextSelectableByMouse);
        lines->addWidget(body);
        column->addWidget(box);
    };
    block(tr("Original"), suggestion.original, kRed, 0.05, 0.15, "originalBlock");
    block(tr("Suggested"), suggestion.suggested, kGreen, 0.06, 0.20, "suggestedBlock");

    m_explanation = text(suggestion.explanation, QStringLiteral("font-size: 12px; font-style: italic; color: %1;").arg(cssColor(QColor::fromRgba(colors.softInk))),
                         this);
    m_explanation->setObjectName(QStringLiteral("suggestionExplanation"));
    m_explanation->setWordWrap(true);
    // A hidden widget takes no room in the layout, so the card stays short until setExpanded shows
    // the explanation.
    m_explanation->hide();
    column->addWidget(m_explanation);

    m_fade->setDuration(200);
    // The effect is created at the first value the animation reports, so a card that was never
    // applied is painted without one. The widget owns the effect once it is set, and later values
    // find it again through graphicsEffect(). m_opacity follows along because the next fade starts
    // from it.
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_opacity = value.toDouble();
        auto *effect = qobject_cast<QGraphicsOpacityEffect *>(graphicsEffect());
        if (!effect) {
            effect = new QGraphicsOpacityEffect(this);
            setGraphicsEffect(effect);
        }
        effect->setOpacity(m_opacity);
    });
}

// Works both ways: false brings back the Apply button and fades the card up to full opacity.
// Repeating the current state returns early, so it does not restart the fade.
void SuggestionCard::setApplied(bool applied)
{
    if (applied == m_applied)
        return;
    m_applied = applied;
    m_apply->setVisible(!applied);
    m_appliedMark->setVisible(applied);
    m_fade->stop();
    // Starting from the opacity reached so far avoids a jump when the state is turned round
    // halfway: stopped at 0.7, the card fades from 0.7 to 1.0 rather than from 0.45.
    m_fade->setStartValue(m_opacity);
    m_fade->setEndValue(applied ? 0.45 : 1.0);
    m_fade->start();
    update();
}

void SuggestionCard::setExpanded(bool expanded)
{
    m_expanded = expanded;
    m_explanation->setVisible(expanded);
    m_expand->setIcon(common::Icon(expanded ? "expand_less" : "expand_more", m_expand->palette().color(QPalette::ButtonText), 18));
}

// Draws the card's own background and border instead of using a style sheet, so the fill follows
// m_applied at the next repaint.
void SuggestionCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_border, 1));
    painter.setBrush(m_applied ? kTileFill : QColor(Qt::white));
    // The pen is 1 wide and centred on the path, so half a pixel of inset puts it on whole pixels:
    // in a card 300 wide the path runs from 0.5 to 299.5 and the stroke covers exactly the first
    // and last pixel columns.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

} // namespace brevadine::app

#include "moc_ai_editor_cards.cpp"
