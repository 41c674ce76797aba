// export/screenplay/script_model.cpp
#include "export/screenplay/script_model.h"

#include <QHash>

#include <array>

namespace brevadine::screenplay {

namespace {

// Gives the script model its names, text forms, equality and hashing. One table, indexed by the
// element type's enum value, serves the stored names, the labels and the lookup back from a name.
// Metadata sits behind a shared pointer to constant JSON: an edit copies the JSON and wraps the
// copy, so blocks that hold the old map keep it unchanged. Equality and hashing are written as a
// pair from JSON value up to document, and a change to what counts as equal must be made in both.
struct TypeNames
{
    const char16_t *name;
    const char16_t *label;
};

// Row n belongs to enumerator n, so sceneHeading is row 0 and songLyric row 11; reordering the
// enum means reordering these rows. The first column is the stored form: a changed name would no
// longer be recognised in scripts already saved.
constexpr std::array<TypeNames, kScriptElementTypeCount> kTypeNames{{
    {u"sceneHeading", u"Scene heading"},
    {u"action", u"Action"},
    {u"character", u"Character"},
    {u"dialogue", u"Dialogue"},
    {u"parenthetical", u"Parenthetical"},
    {u"transition", u"Transition"},
    {u"shot", u"Shot"},
    {u"centeredText", u"Centered text"},
    {u"act", u"Act"},
    {u"scene", u"Scene"},
    {u"stageDirection", u"Stage direction"},
    {u"songLyric", u"Song lyric"},
}};


// Objects compare regardless of entry order, at every depth; numbers by value.
bool sameJson(const common::Json &a, const common::Json &b)
{
    if (a.is_object() && b.is_object()) {
        if (a.size() != b.size())
            return false;
        // With the sizes equal, finding each key of `a` in `b` is enough: `b` has no room for a
        // further key.
        for (auto entry = a.begin(); entry != a.end(); ++entry) {
            const auto other = b.find(entry.key());
            if (other == b.end() || !sameJson(entry.value(), *other))
                return false;
        }
        return true;
    }
    if (a.is_array() && b.is_array()) {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!sameJson(a[i], b[i]))
                return false;
        return true;
    }
    return a == b;
}

// Equal under sameJson gives equal hashes: object entries are summed, so their order is lost.
size_t hashJson(const common::Json &value, size_t seed)
{
    switch (value.type()) {
    case common::Json::value_t::object: {
        size_t sum = 0;
        // The value's hash seeds the key's, which ties the two together: {"a":1,"b":2} and
        // {"a":2,"b":1} add up different terms. The seed passed in is mixed in after the sum, once
        // per object.
        for (auto entry = value.begin(); entry != value.end(); ++entry)
            sum += qHash(QByteArrayView(entry.key().data(), qsizetype(entry.key().size())), hashJson(entry.value(), 0));
        return qHashMulti(seed, 1, sum);
    }
    case common::Json::value_t::array: {
        size_t hash = qHashMulti(seed, 2, value.size());
        // Each element's hash seeds the next, so order counts here, as it does in sameJson.
        for (const common::Json &element : value)
            hash = hashJson(element, hash);
        return hash;
    }
    case common::Json::value_t::number_integer:
    case common::Json::value_t::number_unsigned:
    case common::Json::value_t::number_float:
        // The three number kinds share one tag and go through double because 1 and 1.0 compare
        // equal and so must hash alike.
        return qHashMulti(seed, 3, value.get<double>());
    case common::Json::value_t::string: {
        const std::string &text = value.get_ref<const std::string &>();
        return qHashMulti(seed, 4, QByteArrayView(text.data(), qsizetype(text.size())));
    }
    case common::Json::value_t::boolean:
        return qHashMulti(seed, 5, value.get<bool>());
    default:
        return qHashMulti(seed, 6);
    }
}

} // namespace

ScriptFormatProfile profileFromStored(const QString &text)
{
    // The match is exact and case-sensitive: "Stage" gives a screenplay.
    return text == u"stage" ? ScriptFormatProfile::stage : ScriptFormatProfile::screen;
}

QString profileName(ScriptFormatProfile profile)
{
    return profile == ScriptFormatProfile::stage ? QStringLiteral("stage") : QStringLiteral("screen");
}

QString textForm(ScriptFormatProfile profile)
{
    return QStringLiteral("ScriptFormatProfile.") + profileName(profile);
}

QString elementTypeName(ScriptElementType type)
{
    return QString::fromUtf16(kTypeNames[std::size_t(type)].name);
}

std::optional<ScriptElementType> elementTypeFromName(const QString &name)
{
    // Compares exactly, case included: "action" is found, while the label "Action" gives nullopt.
    for (std::size_t i = 0; i < kTypeNames.size(); ++i)
        if (name == QStringView(kTypeNames[i].name))
            return ScriptElementType(i);
    return std::nullopt;
}

QString elementTypeLabel(ScriptElementType type)
{
    return QString::fromUtf16(kTypeNames[std::size_t(type)].label);
}

QString textForm(ScriptElementType type)
{
    return QStringLiteral("ScriptElementType.") + elementTypeName(type);
}

bool isSceneStart(ScriptElementType type)
{
    return type == ScriptElementType::sceneHeading || type == ScriptElementType::scene || type == ScriptElementType::act;
}

QString textForm(ScriptTextAlign align)
{
    switch (align) {
    case ScriptTextAlign::center:
        return QStringLiteral("ScriptTextAlign.center");
    case ScriptTextAlign::right:
        return QStringLiteral("ScriptTextAlign.right");
    case ScriptTextAlign::left:
        break;
    }
    return QStringLiteral("ScriptTextAlign.left");
}

size_t qHash(const ScriptElementLayout &layout, size_t seed)
{
    // Hashes the indent in full, while the text form below rounds it to one decimal.
    return qHashMulti(seed, layout.indentInches, int(layout.align), layout.upper);
}

QString textForm(const ScriptElementLayout &layout)
{
    // An indent of 2 inches, left, in capitals reads "ScriptElementLayout(2.0in,
    // ScriptTextAlign.left, upper: true)".
    return QStringLiteral("ScriptElementLayout(%1in, %2, upper: %3)")
        .arg(QString::number(layout.indentInches, 'f', 1), textForm(layout.align),
             layout.upper ? QStringLiteral("true") : QStringLiteral("false"));
}

ScriptMetadata::ScriptMetadata(common::Json object)
{
    // An empty object leaves the pointer null just as a non-object does. isEmpty() relies on this,
    // since it tests the pointer alone.
    if (object.is_object() && !object.empty())
        m_json = std::make_shared<const common::Json>(std::move(object));
}

const common::Json &ScriptMetadata::emptyJson()
{
    // Static because json() hands out a reference, which must outlive the call.
    static const common::Json empty = common::Json::object();
    return empty;
}

QString ScriptMetadata::text(const char *key) const
{
    const common::Json &entries = json();
    const auto entry = entries.find(key);
    if (entry == entries.end() || !entry->is_string())
        return {};
    return QString::fromStdString(entry->get<std::string>());
}

ScriptMetadata ScriptMetadata::withText(const char *key, const QString &value) const
{
    // Works on a full copy, as other blocks and undo steps may share the current map. Removing the
    // last entry leaves an empty object, which the constructor turns back into the null state.
    common::Json copy = json();
    if (value.isEmpty())
        copy.erase(key);
    else
        copy[key] = value.toStdString();
    return ScriptMetadata(std::move(copy));
}

bool operator==(const ScriptMetadata &a, const ScriptMetadata &b)
{
    // Copies that share one map, or are both empty, are equal without a walk through the entries.
    return a.m_json == b.m_json || sameJson(a.json(), b.json());
}

size_t qHash(const ScriptMetadata &metadata, size_t seed)
{
    return hashJson(metadata.json(), seed);
}

ScriptBlock ScriptBlock::copyWith(const ScriptBlockChanges &changes) const
{
    // Only an absent field keeps the old value: a `text` that is set but empty clears the block's
    // text.
    return ScriptBlock{changes.id.value_or(id), changes.type.value_or(type), changes.text.value_or(text),
                       changes.metadata.value_or(metadata)};
}

size_t qHash(const ScriptBlock &block, size_t seed)
{
    return qHashMulti(seed, block.id, int(block.type), block.text, block.metadata);
}

QString textForm(const ScriptBlock &block)
{
    // The three values go into one arg() call, so a "%1" inside the script's own text is left as
    // it is; chained calls would fill it in.
    return QStringLiteral("ScriptBlock(%1, %2, \"%3\")").arg(block.id, elementTypeName(block.type), block.text);
}

size_t qHash(const ScriptDocument &document, size_t seed)
{
    size_t hash = qHashMulti(seed, int(document.profile), document.blocks.size());
    // Chaining the hash through the blocks makes their order count, to match the list comparison
    // in operator==.
    for (const ScriptBlock &block : document.blocks)
        hash = qHash(block, hash);
    return hash;
}

QString textForm(const ScriptDocument &document)
{
    return QStringLiteral("ScriptDocument(%1, %2 blocks)").arg(profileName(document.profile)).arg(document.blocks.size());
}

} // namespace brevadine::screenplay
