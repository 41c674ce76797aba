// richtext/editor/widgets/text/text_line.cpp
#include "richtext/editor/widgets/text/text_line.h"

#include "richtext/document/color_values.h"
#include "richtext/document/errors.h"
#include "richtext/document/link_utils.h"
#include "richtext/editor/widgets/keyboard_listener.h"

#include <QDesktopServices>
#include <QTextBoundaryFinder>

#include <cmath>

namespace brevadine::richtext {

namespace {

// Turns one document line into styled paragraph content. build() works out the line's style first,
// then groups neighbouring text leaves into spans, puts embeds between the groups, and styles each
// leaf on top of the line style. Leaves reach the span builder hook, except super- and subscript
// runs, which become one placeholder per character. Tap recognisers are cached by leaf address and
// survive rebuilds; a change of read-only mode or of the held link modifier empties the cache, and
// build() drops entries whose leaf has left the line. A tap looks its leaf up again before it
// opens the address.
constexpr std::array kLineHeights{1.0, 1.15, 1.5, 2.0};

// Gives no colour for a missing attribute or a value that is not a string. The colour reader may
// throw RichTextError on a string it refuses, so callers wrap this in a try.
std::optional<QColor> colorOf(const Attribute *attribute)
{
    if (!attribute || !attribute->value().is_string())
        return std::nullopt;
    // fromRgba keeps the alpha channel, which fromRgb would replace with full opacity.
    return QColor::fromRgba(stringToColor(toQString(attribute->value())).argb());
}

TextStyle withDecorationColor(TextStyle style, const std::optional<QColor> &color)
{
    if (color)
        style.decorationColor = color;
    return style;
}

// Merges b over a and keeps both decorations; two styles without one give the explicit absence,
// which hides a decoration the line style gives.
TextStyle mergeDecorations(const TextStyle &a, const TextStyle &b)
{
    TextDecoration combined;
    if (a.decoration)
        combined = TextDecoration::combine(combined, *a.decoration);
    if (b.decoration)
        combined = TextDecoration::combine(combined, *b.decoration);
    TextStyle result = a.merge(b);
    result.decoration = combined;
    return result;
}

// A quarter of the way towards the heaviest weight, on the weight steps: 400 gives 500, 700 800.
int scriptWeight(int weight)
{
    // The clamp keeps odd weights on the nine steps from 100 to 900: a weight of 1000 gives index
    // 8, which stays at 900, and 100 gives index 0, which rises to 300.
    const double index = std::clamp(weight / 100.0 - 1.0, 0.0, 8.0);
    const double lerped = index + (8.0 - index) * 0.25;
    // Adding a half before the floor rounds to the nearest step: 700 is index 6, moves to 6.5,
    // rounds to 7 and so gives 800.
    return (int(std::floor(lerped + 0.5)) + 1) * 100;
}

} // namespace

// The leaf and the piece offset go unused here; they are in the signature for hooks that need to
// know which part of which leaf they draw.
TextSpan defaultSpanBuilder(const RichText &, qsizetype, const QString &text, const std::optional<TextStyle> &style,
                            const std::shared_ptr<TapRecognizer> &recognizer)
{
    TextSpan span;
    span.text = text;
    span.style = style;
    span.recognizer = recognizer;
    span.cursor = recognizer ? SpanCursor::Click : SpanCursor::Defer;
    return span;
}

TextSpan defaultEmbedSpan(const Embed &)
{
    TextSpan span;
    span.text = QString(QChar(0x25A1));
    span.style = TextStyle{.color = QColor::fromRgba(0xFF9E9E9E)};
    return span;
}

TextLine::TextLine(TextLineConfig config, RichPressedKeys *pressedKeys, std::function<void(TextLine &)> onRebuild)
    : m_config(std::move(config)), m_pressedKeys(pressedKeys), m_onRebuild(std::move(onRebuild))
{
    if (m_pressedKeys) {
        // The changed signal reports later changes only, so a modifier already down when the line
        // is created has to be read here.
        m_linkModifierHeld = m_pressedKeys->controlPressed() || m_pressedKeys->metaPressed();
        // The lambda captures this and has no context object, so Qt cannot end the connection by
        // itself when the line goes; the destructor does it through the stored handle.
        m_pressedKeysConnection = QObject::connect(m_pressedKeys, &RichPressedKeys::changed, [this] { pressedKeysChanged(); });
    }
}

TextLine::~TextLine()
{
    QObject::disconnect(m_pressedKeysConnection);
}

void TextLine::setConfig(TextLineConfig config)
{
    // Must be compared before m_config is overwritten. Cached recognisers were made under the old
    // mode, and canLaunchLinks() depends on it, so they cannot be reused after a flip.
    if (config.readOnly != m_config.readOnly) {
        ++m_paragraphKey;
        m_recognizers.clear();
    }
    m_config = std::move(config);
}

// Runs only through the connection made in the constructor, so m_pressedKeys is not null here.
void TextLine::pressedKeysChanged()
{
    const bool held = m_pressedKeys->controlPressed() || m_pressedKeys->metaPressed();
    // Control and Meta count as one modifier: pressing Meta while Control is already down leaves
    // held true and causes no rebuild.
    if (held == m_linkModifierHeld)
        return;
    m_linkModifierHeld = held;
    // Cleared before the callback, because a rebuild started from it would otherwise get the old
    // entries back from recognizer().
    m_recognizers.clear();
    if (m_onRebuild)
        m_onRebuild(*this);
}

void TextLine::dropRecognizersOfGoneLeaves()
{
    // Leaves are merged and split by edits: a recogniser of a leaf that left the line goes too.
    if (m_recognizers.empty())
        return;
    // Walks the leaves the line has now and copies over their entries. The keys of the old map are
    // only compared as addresses, never dereferenced, since their leaves may already be deleted.
    std::unordered_map<const Leaf *, std::shared_ptr<TapRecognizer>> kept;
    for (const Node *node = m_config.line->first(); node; node = node->next()) {
        const auto it = m_recognizers.find(static_cast<const Leaf *>(node));
        if (it != m_recognizers.end())
            kept.insert(*it);
    }
    m_recognizers = std::move(kept);
}

ParagraphContent TextLine::build()
{
    // Has to run before any span is built, because recognizer() returns whatever is stored under a
    // leaf's address.
    dropRecognizersOfGoneLeaves();
    ParagraphContent content;
    content.lineStyle = lineStyle();
    content.align = textAlign(m_config.line->style());
    content.direction = m_config.textDirection;
    content.key = m_paragraphKey;
    const Line &line = *m_config.line;
    // A line holding nothing but an embed skips the grouping of text runs; the embed's span
    // becomes the only child, under the line style.
    if (line.hasEmbed() && line.childCount() == 1) {
        content.span.style = content.lineStyle;
        content.span.children = {embedSpan(*static_cast<const Embed *>(line.first()))};
        return content;
    }
    content.span = textSpanForWholeLine(content.lineStyle);
    return content;
}

// A custom embed carries another embed as a JSON string, which is unpacked so that the builder
// sees the inner type.
TextSpan TextLine::embedSpan(const Embed &embed) const
{
    if (embed.embeddable().type() == embed_types::custom && embed.embeddable().data().is_string()) {
        try {
            const CustomBlockEmbed custom = CustomBlockEmbed::fromJsonString(toQString(embed.embeddable().data()));
            const Embed decoded(custom.toEmbeddable());
            // The decoded embed lives only until this function returns, so a builder must not keep
            // a reference to it. The call is inside the try, so a RichTextError thrown by the
            // builder also leads to the embed being built undecoded.
            return m_config.embedBuilder(decoded);
        } catch (const RichTextError &) {
            // Data that does not decode is shown as the embed it is.
        }
    }
    return m_config.embedBuilder(embed);
}

// Collects text leaves until an embed interrupts them. Text "ab", an embed and text "cd" give a
// root with three children: a text group, the embed's span and a second text group.
TextSpan TextLine::textSpanForWholeLine(const TextStyle &lineStyle)
{
    const Line &line = *m_config.line;
    QList<const RichText *> pending;
    // Without embeds the casts to RichText rest on every child being text, and the single group
    // serves as the root itself.
    if (!line.hasEmbed()) {
        for (const Node *node = line.first(); node; node = node->next())
            pending.append(static_cast<const RichText *>(node));
        return buildTextSpan(pending, lineStyle);
    }
    TextSpan root;
    root.style = lineStyle;
    for (const Node *node = line.first(); node; node = node->next()) {
        if (node->type() == NodeType::Text) {
            pending.append(static_cast<const RichText *>(node));
            continue;
        }
        // Nothing is pending when the line starts with an embed or two embeds stand side by side,
        // and then no empty group is added.
        if (!pending.isEmpty())
            root.children.append(buildTextSpan(pending, lineStyle));
        pending.clear();
        root.children.append(embedSpan(*static_cast<const Embed *>(node)));
    }
    if (!pending.isEmpty())
        root.children.append(buildTextSpan(pending, lineStyle));
    return root;
}

TextSpan TextLine::buildTextSpan(const QList<const RichText *> &leaves, const TextStyle &lineStyle)
{
    const TextRange &composing = m_config.composingRange;
    const qsizetype lineOffset = m_config.line->documentOffset();
    // The composing range is in document offsets and must lie wholly inside this line; otherwise
    // the leaves are built without looking at it.
    const bool composes = composing.isValid() && !composing.isCollapsed() && composing.start >= lineOffset
                          && composing.end <= lineOffset + m_config.line->length();
    TextSpan root;
    root.style = lineStyle;
    root.children.reserve(leaves.size());
    for (const RichText *leaf : leaves) {
        TextSpan span = textSpanFromNode(*leaf, lineStyle);
        const qsizetype leafOffset = composes ? leaf->documentOffset() : 0;
        // Both ends must fall within the leaf, so a range that is not collapsed matches one leaf
        // at most. A leaf at 10 with length 5 takes ranges from 10 up to 15.
        if (composes && composing.start >= leafOffset && composing.end <= leafOffset + leaf->length()) {
            TextSpan pieces;
            pieces.children = splitAndApplyComposingStyle(*leaf, span);
            root.children.append(std::move(pieces));
        } else {
            root.children.append(std::move(span));
        }
    }
    return root;
}

// Cuts the leaf into the text before, inside and after the composing range and underlines the
// middle. For "hello" at offset 10 and a range of 11 to 13, start is 1 and end is 3, giving "h",
// "el" and "lo".
QList<TextSpan> TextLine::splitAndApplyComposingStyle(const RichText &leaf, const TextSpan &span)
{
    const QString text = span.toPlainText();
    const qsizetype leafOffset = leaf.documentOffset();
    const qsizetype start = m_config.composingRange.start - leafOffset;
    const qsizetype end = m_config.composingRange.end - leafOffset;
    const TextStyle underline{.decoration = TextDecoration{true, false}};
    const std::optional<TextStyle> composingStyle = span.style ? span.style->merge(underline) : underline;
    const Attribute *link = leaf.style().attribute(keys::link);
    // Taken from the cache if textSpanFromNode() already made one, so the three pieces share one
    // recogniser and a tap on any of them does the same.
    const std::shared_ptr<TapRecognizer> tap = recognizer(leaf, link && !link->isUnset());
    // The first or last piece has empty text when the range touches that edge of the leaf; the
    // builder is still called for it and has to accept that.
    return {m_config.textSpanBuilder(leaf, 0, text.left(start), span.style, tap),
            m_config.textSpanBuilder(leaf, start, text.mid(start, end - start), composingStyle, tap),
            m_config.textSpanBuilder(leaf, end, text.mid(end), span.style, tap)};
}

TextSpan TextLine::textSpanFromNode(const RichText &leaf, const TextStyle &lineStyle)
{
    const Style &style = leaf.style();
    const Attribute *link = style.attribute(keys::link);
    // The key can be present with an unset value, which does not make the run a link.
    const bool isLink = link && !link->isUnset();
    const TextStyle inlineStyle = inlineTextStyle(style, m_config.line->style(), isLink);
    const Attribute *script = style.attribute(keys::script);
    // Script runs return early with placeholders, so neither the span builder hook nor a
    // recogniser takes part in them. Empty text goes on to the ordinary path, as it would yield no
    // placeholder.
    if (!leaf.text().isEmpty() && script && script->value().is_string()) {
        const QString value = toQString(script->value());
        if (value == u"super" || value == u"sub")
            return scriptSpan(leaf.text(), value == u"super", inlineStyle, lineStyle);
    }
    return m_config.textSpanBuilder(leaf, 0, leaf.text(), inlineStyle, recognizer(leaf, isLink));
}

// Builds the style in layers, later ones winning: paragraph or header, block kind, highlight, line
// height, then the app's custom attributes. Reordering the steps changes which of them prevails.
TextStyle TextLine::lineStyle() const
{
    const Style &own = m_config.line->style();
    const DefaultStyles &defaults = styles();
    if (own.containsKey(keys::placeholder))
        return defaults.placeholderLine->style;

    // Indexed by level minus one, so header 3 reads headers[2]. A header value outside 1 to 6
    // matches nothing and leaves the paragraph style.
    const std::optional<DefaultTextBlockStyle> *headers[] = {&defaults.header1, &defaults.header2, &defaults.header3,
                                                             &defaults.header4, &defaults.header5, &defaults.header6};
    TextStyle style = defaults.paragraph->style;
    if (const Attribute *header = own.attribute(keys::header)) {
        for (int level = 1; level <= 6; ++level)
            if (*header == Attribute::header(level))
                style = (*headers[level - 1])->style;
    }

    const Attribute *kind = nullptr;
    // The loop does not stop at a match, so the last exclusive block attribute in the style's
    // order decides.
    for (const Attribute &attribute : own.attributes())
        if (Attribute::isBlockKeyExceptHeader(attribute.key()) && Attribute::isExclusiveBlockKey(attribute.key()))
            kind = &attribute;
    if (kind) {
        // Quote and code block need the value true, while a list of whatever kind gets the same
        // list style.
        if (kind->key() == keys::blockQuote && kind->value() == Json(true))
            style = style.merge(defaults.blockquote->style);
        else if (kind->key() == keys::codeBlock && kind->value() == Json(true))
            style = style.merge(defaults.codeBlock->style);
        else if (kind->key() == keys::list)
            style = style.merge(defaults.list->style);
    }

    // Caught on its own, so a refused highlight costs the line its background only and the rest of
    // the style stands.
    if (const Attribute *highlight = own.attribute(keys::highlight); highlight && !highlight->isUnset()) {
        try {
            if (const std::optional<QColor> color = colorOf(highlight))
                style.backgroundColor = color;
        } catch (const RichTextError &) {
            // A highlight the colour reader refuses is not drawn.
        }
    }

    if (const Attribute *height = own.attribute(keys::lineHeight)) {
        // Must keep the order of kLineHeights, as both are read with the same index: 1.5 is at
        // index 2 and so takes lineHeight1_5. A slot that is empty or has no height leaves the
        // height as it was.
        const std::optional<DefaultTextBlockStyle> *heights[] = {&defaults.lineHeight1_0, &defaults.lineHeight1_15,
                                                               &defaults.lineHeight1_5, &defaults.lineHeight2_0};
        for (size_t i = 0; i < kLineHeights.size(); ++i)
            if (*height == Attribute::lineHeight(kLineHeights[i]) && *heights[i] && (*heights[i])->style.height)
                style.height = (*heights[i])->style.height;
    }

    style = applyCustomAttributes(style, own);

    // The placeholder style goes underneath, the computed line style over it, and then the
    // placeholder's two colours once more on top. The line thus keeps its own size or weight but
    // is drawn in placeholder colours.
    if (isPlaceholderLine()) {
        const TextStyle &placeholder = defaults.placeholderLine->style;
        TextStyle colours;
        colours.color = placeholder.color;
        colours.backgroundColor = placeholder.backgroundColor;
        return placeholder.merge(style).merge(colours);
    }
    return style;
}

bool TextLine::isPlaceholderLine() const
{
    // Looks at the first leaf, unlike the test at the start of lineStyle(), which reads the line's
    // own attributes. An empty line has no first leaf and is not a placeholder.
    const Node *first = m_config.line->first();
    return first && first->style().containsKey(keys::placeholder);
}

// Collects the run's style on its own, without the line style mixed in; lineStyle is used only to
// choose the inline code variant. A RichTextError anywhere in it discards all that was collected,
// not just the attribute at fault.
TextStyle TextLine::inlineTextStyle(const Style &runStyle, const Style &lineStyle, bool isLink) const
{
    const DefaultStyles &defaults = styles();
    try {
        TextStyle result;
        // The order matters: where two defaults set the same property, the later entry wins. The
        // slot of a key the run carries is dereferenced below, so DefaultStyles must have it
        // filled.
        const std::pair<QStringView, const std::optional<TextStyle> *> inlineDefaults[] = {
            {keys::bold, &defaults.bold},           {keys::italic, &defaults.italic}, {keys::small, &defaults.small},
            {keys::link, &defaults.link},           {keys::underline, &defaults.underline},
            {keys::strike, &defaults.strike}};
        for (const auto &[key, slot] : inlineDefaults) {
            if (!runStyle.containsKey(key))
                continue;
            if (key == keys::underline || key == keys::strike) {
                const std::optional<QColor> color = colorOf(runStyle.attribute(keys::color));
                // The run's text colour is put on both sides of the merge, so in a red run with
                // underline and strike both lines come out red.
                result = mergeDecorations(withDecorationColor(result, color), withDecorationColor(**slot, color));
            } else if (key != keys::link || isLink) {
                result = mergeDecorations(result, **slot);
            }
        }
        if (const Attribute *script = runStyle.attribute(keys::script)) {
            if (script->value() == Json("sub"))
                result = mergeDecorations(result, *defaults.subscript);
            else if (script->value() == Json("super"))
                result = mergeDecorations(result, *defaults.superscript);
        }
        // Comes after the defaults above, so inline code prevails over bold or link where they set
        // the same property.
        if (runStyle.containsKey(keys::inlineCode))
            result = mergeDecorations(result, defaults.inlineCode->styleFor(lineStyle));
        if (const Attribute *font = runStyle.attribute(keys::font); font && font->value().is_string())
            result = result.merge(TextStyle{.family = toQString(font->value())});
        if (const Attribute *size = runStyle.attribute(keys::size); size && !size->isUnset()) {
            // Yields either a name or a number. A name other than the three below leaves the size
            // unchanged.
            const FontSize fontSize = getFontSize(size->value());
            if (const QString *named = std::get_if<QString>(&fontSize)) {
                if (*named == u"small")
                    result = result.merge(*defaults.sizeSmall);
                else if (*named == u"large")
                    result = result.merge(*defaults.sizeLarge);
                else if (*named == u"huge")
                    result = result.merge(*defaults.sizeHuge);
            } else {
                result = result.merge(TextStyle{.size = std::get<double>(fontSize)});
            }
        }
        // Merged after the link default, so a colour set on the run overrides the link colour.
        if (const std::optional<QColor> color = colorOf(runStyle.attribute(keys::color)))
            result = result.merge(TextStyle{.color = color});
        if (const Attribute *background = runStyle.attribute(keys::background); background && !background->isUnset()) {
            if (const std::optional<QColor> color = colorOf(background))
                result = result.merge(TextStyle{.backgroundColor = color});
        }
        return applyCustomAttributes(result, runStyle);
    } catch (const RichTextError &) {
        // A stored colour or size the readers refuse: the run is drawn in the line's style.
        return TextStyle();
    }
}

TextStyle TextLine::applyCustomAttributes(TextStyle style, const Style &attributes) const
{
    if (!m_config.customStyleBuilder)
        return style;
    // Every set attribute is offered in order, and each answer is merged over the ones before it,
    // so the last one to set a property wins.
    for (const Attribute &attribute : attributes.attributes())
        if (!attribute.isUnset())
            style = style.merge(m_config.customStyleBuilder(attribute));
    return style;
}

TextAlign TextLine::textAlign(const Style &lineStyle)
{
    const Attribute *align = lineStyle.attribute(keys::align);
    if (!align || !align->value().is_string())
        return TextAlign::Start;
    const QString value = toQString(align->value());
    if (value == u"center") return TextAlign::Center;
    if (value == u"right") return TextAlign::End;
    if (value == u"justify") return TextAlign::Justify;
    return TextAlign::Start;
}

// Draws each character as a placeholder with its own reduced style and vertical shift. Size and
// weight come from the run, then the line, then 16 and 400.
TextSpan TextLine::scriptSpan(const QString &text, bool superscript, const TextStyle &inlineStyle, const TextStyle &lineStyle) const
{
    const int weight = inlineStyle.weight.value_or(lineStyle.weight.value_or(400));
    const double size = inlineStyle.size.value_or(lineStyle.size.value_or(16.0));
    TextStyle style = inlineStyle;
    style.fontFeatures = QStringList();
    style.weight = scriptWeight(weight);
    style.size = size * 0.7;
    // Taken from the full size, not the reduced one. At size 16 the text is drawn at 11.2, shifted
    // by -6.4 for superscript and 2.24 for subscript.
    const double shift = superscript ? -0.4 * size : 0.14 * size;

    QList<TextSpan> placeholders;
    // Cuts at grapheme boundaries, so a letter and its combining mark, or a surrogate pair, stay
    // in one placeholder.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    // toNextBoundary() returns -1 once past the end, which ends the loop.
    for (qsizetype end = graphemes.toNextBoundary(); end > 0; end = graphemes.toNextBoundary()) {
        TextSpan placeholder;
        placeholder.text = text.mid(start, end - start);
        placeholder.placeholder = ScriptPlaceholder{style, shift};
        placeholders.append(std::move(placeholder));
        start = end;
    }
    if (placeholders.size() == 1)
        return placeholders.front();
    TextSpan root;
    root.children = std::move(placeholders);
    return root;
}

// Returns the cached recogniser if there is one, so a tap target stays the same object across
// rebuilds. The app's builder is asked first, and a link opener is made only if it gave nothing.
std::shared_ptr<TapRecognizer> TextLine::recognizer(const RichText &leaf, bool isLink)
{
    const auto it = m_recognizers.find(&leaf);
    if (it != m_recognizers.end())
        return it->second;
    std::shared_ptr<TapRecognizer> found;
    if (m_config.customRecognizerBuilder) {
        // All attributes are asked, and the last one that yields a recogniser wins.
        for (const Attribute &attribute : leaf.style().attributes())
            if (std::shared_ptr<TapRecognizer> answer = m_config.customRecognizerBuilder(attribute, leaf))
                found = std::move(answer);
    }
    if (!found && isLink && canLaunchLinks()) {
        // The lambda keeps only the address of the leaf, and tapNodeLink() checks that it is still
        // in the line before using it.
        const Leaf *target = &leaf;
        found = std::make_shared<TapRecognizer>(TapRecognizer{[this, target] { tapNodeLink(target); }});
    }
    // A missing recogniser is not stored, so the builder is asked again on the next build.
    if (found)
        m_recognizers.emplace(&leaf, found);
    return found;
}

void TextLine::tapNodeLink(const Leaf *leaf) const
{
    // Finds the leaf by address among the line's present children before reading it, since an edit
    // may have deleted it after the recogniser was made.
    for (const Node *node = m_config.line->first(); node; node = node->next()) {
        if (node != leaf)
            continue;
        const Attribute *link = leaf->style().attribute(keys::link);
        if (link && link->value().is_string())
            tapLink(toQString(link->value()));
        return;
    }
}

void TextLine::tapLink(const std::optional<QString> &link) const
{
    if (!link)
        return;
    QString address = link->trimmed();
    // Only web and mail addresses open: a stored link must never start a file or another program.
    // An address without a scheme ("example.com") is taken as a web one.
    const auto opens = [](const QUrl &url) {
        const QString scheme = url.scheme().toLower();
        return scheme == u"http" || scheme == u"https" || scheme == u"mailto";
    };
    // ("example.com:8080" reads as the scheme "example.com": a dotted one is a host).
    const QString given = QUrl(address).scheme();
    const bool hasScheme = !given.isEmpty() && !given.contains(u'.');
    if (hasScheme && !opens(QUrl(address)))
        return;
    if (!hasScheme && !LinkValidator::validate(address))
        address.prepend(QStringLiteral("https://"));
    const QUrl url(address);
    // Checked again on the final address, because one that the validator accepted gets no prefix
    // and may still lack a permitted scheme.
    if (!opens(url))
        return;
    if (m_config.launchUrl)
        m_config.launchUrl(url);
    else
        QDesktopServices::openUrl(url);
}

} // namespace brevadine::richtext
