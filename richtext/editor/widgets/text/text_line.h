// richtext/editor/widgets/text/text_line.h: one document line as a styled paragraph. Works out the
// line's style from the default styles and its block attributes, each run's style from its inline
// attributes, hands every run to the span builder hook, and attaches taps for links and for the
// app's own tappable attributes. Kept per line across rebuilds: it owns the line's tap recognisers.
#pragma once

#include "richtext/document/line.h"
#include "richtext/editor/widgets/default_styles.h"
#include "richtext/editor/widgets/proxy.h"

#include <QMetaObject>
#include <QUrl>

#include <functional>
#include <memory>
#include <unordered_map>

namespace brevadine::richtext {

class RichPressedKeys;

using TextSpanBuilder = std::function<TextSpan(const RichText &leaf, qsizetype pieceOffset, const QString &text,
                                               const std::optional<TextStyle> &style,
                                               const std::shared_ptr<TapRecognizer> &recognizer)>;
using EmbedBuilder = std::function<TextSpan(const Embed &embed)>;
using CustomStyleBuilder = std::function<TextStyle(const Attribute &attribute)>;
using CustomRecognizerBuilder = std::function<std::shared_ptr<TapRecognizer>(const Attribute &attribute, const Leaf &leaf)>;

// A plain span of the piece: the click pointer when it answers a tap.
[[nodiscard]] TextSpan defaultSpanBuilder(const RichText &leaf, qsizetype pieceOffset, const QString &text,
                                          const std::optional<TextStyle> &style, const std::shared_ptr<TapRecognizer> &recognizer);
// What a line shows for an embed no builder draws: a grey square, one character wide like the
// embed, so offsets stay the document's.
[[nodiscard]] TextSpan defaultEmbedSpan(const Embed &embed);

struct TextLineConfig
{
    const Line *line = nullptr;
    Qt::LayoutDirection textDirection = Qt::LeftToRight;
    EmbedBuilder embedBuilder = defaultEmbedSpan;
    TextSpanBuilder textSpanBuilder = defaultSpanBuilder;
    std::shared_ptr<const DefaultStyles> styles;
    bool readOnly = false;
    CustomStyleBuilder customStyleBuilder;
    CustomRecognizerBuilder customRecognizerBuilder;
    QStringList customLinkPrefixes;
    TextRange composingRange;   // document offsets; invalid when nothing is composed
    // Opens a tapped link; the platform's URL handler unless a test looks on.
    std::function<void(const QUrl &)> launchUrl;
};

class TextLine
{
public:
    // pressedKeys may be null (no link opens on a modifier then); onRebuild is called when the
    // line must be built again without a document change (a modifier went down or up).
    TextLine(TextLineConfig config, RichPressedKeys *pressedKeys, std::function<void(TextLine &)> onRebuild = {});
    ~TextLine();
    TextLine(const TextLine &) = delete;
    TextLine &operator=(const TextLine &) = delete;

    // A flip of readOnly drops every recogniser and gives the paragraph a new key.
    void setConfig(TextLineConfig config);
    [[nodiscard]] const TextLineConfig &config() const { return m_config; }

    [[nodiscard]] ParagraphContent build();
    [[nodiscard]] bool linkModifierHeld() const { return m_linkModifierHeld; }
    [[nodiscard]] bool canLaunchLinks() const { return m_config.readOnly || m_linkModifierHeld; }
    [[nodiscard]] qsizetype recognizerCount() const { return qsizetype(m_recognizers.size()); }

    // The style computations, public for the blocks and the tests.
    [[nodiscard]] TextStyle lineStyle() const;
    [[nodiscard]] TextStyle inlineTextStyle(const Style &runStyle, const Style &lineStyle, bool isLink) const;
    [[nodiscard]] static TextAlign textAlign(const Style &lineStyle);

private:
    [[nodiscard]] const DefaultStyles &styles() const { return *m_config.styles; }
    [[nodiscard]] TextSpan textSpanForWholeLine(const TextStyle &lineStyle);
    [[nodiscard]] TextSpan buildTextSpan(const QList<const RichText *> &leaves, const TextStyle &lineStyle);
    [[nodiscard]] TextSpan textSpanFromNode(const RichText &leaf, const TextStyle &lineStyle);
    [[nodiscard]] QList<TextSpan> splitAndApplyComposingStyle(const RichText &leaf, const TextSpan &span);
    [[nodiscard]] TextSpan scriptSpan(const QString &text, bool superscript, const TextStyle &inlineStyle, const TextStyle &lineStyle) const;
    [[nodiscard]] TextSpan embedSpan(const Embed &embed) const;
    [[nodiscard]] TextStyle applyCustomAttributes(TextStyle style, const Style &attributes) const;
    [[nodiscard]] std::shared_ptr<TapRecognizer> recognizer(const RichText &leaf, bool isLink);
    [[nodiscard]] bool isPlaceholderLine() const;
    void tapNodeLink(const Leaf *leaf) const;
    void tapLink(const std::optional<QString> &link) const;
    void pressedKeysChanged();
    void dropRecognizersOfGoneLeaves();

    TextLineConfig m_config;
    RichPressedKeys *m_pressedKeys;
    std::function<void(TextLine &)> m_onRebuild;
    QMetaObject::Connection m_pressedKeysConnection;
    bool m_linkModifierHeld = false;
    quint64 m_paragraphKey = 0;
    std::unordered_map<const Leaf *, std::shared_ptr<TapRecognizer>> m_recognizers;
};

} // namespace brevadine::richtext
