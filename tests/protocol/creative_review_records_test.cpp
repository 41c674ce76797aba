// tests/protocol/creative_review_records_test.cpp: review targets, comments, snapshots, their flat
// twins and the enumerations they use.
#include "tests/protocol/record_registry_cases.h"

#include <QHash>

#include <any>
#include <cctype>
#include <string>
#include <vector>

namespace brevadine::protocol::testing::creative_review_records {
namespace {

using namespace registry_cases;

// A target for the asset as a whole: it has no node id, anchor or revision token, and these stay
// out of the text instead of appearing as null.
const std::string kDocumentTarget = R"({"__className__":"CreativeTarget","projectId":"00000000-0000-4000-8000-0000000000f0",)"
                                    R"("assetType":"screenplay","assetId":"00000000-0000-4000-8000-000000000061",)"
                                    R"("nodeType":"document"})";
// The anchor text has a space after its comma. A reader that parsed it and wrote it again could
// drop that space, so the round trip checks that the anchor is kept as plain text.
const std::string kBlockTarget = R"({"__className__":"CreativeTarget","projectId":"00000000-0000-4000-8000-0000000000f0",)"
                                 R"("assetType":"screenplay","assetId":"00000000-0000-4000-8000-000000000061",)"
                                 R"("nodeType":"block","nodeId":"00000000-0000-4000-8000-000000000062",)"
                                 R"("anchorJson":"{\"offset\":12, \"length\":4}","revisionToken":"r-17"})";

// Without resolvedAt the thread is open. The nested target keeps its own "__className__", which
// the flat records below do not have.
const std::string kMinimalThread = R"({"__className__":"CreativeReviewThread","id":"00000000-0000-4000-8000-000000000063",)"
                                   R"("target":)" + kDocumentTarget +
                                   R"(,"authorProfileId":"00000000-0000-4000-8000-0000000000f1","body":"Tighten this.",)"
                                   R"("createdAt":"2024-03-01T10:00:00.000Z"})";
// A resolved reply: its parentId is the id of kMinimalThread. The dash in the body is not ASCII
// and must be written as it stands, without escaping.
const std::string kFullThread = R"({"__className__":"CreativeReviewThread","id":"00000000-0000-4000-8000-000000000064",)"
                                R"("target":)" + kBlockTarget +
                                R"(,"authorProfileId":"00000000-0000-4000-8000-0000000000f1","authorPenName":"R. Vale",)"
                                R"("parentId":"00000000-0000-4000-8000-000000000063","body":"Agreed — cut the aside.",)"
                                R"("resolvedAt":"2024-03-03T09:00:00.000Z","createdAt":"2024-03-01T10:00:00.000Z",)"
                                R"("updatedAt":"2024-03-02T11:30:00.000Z"})";
// The payload is a string that happens to hold JSON, with its inner quotes escaped. The optional
// parent, summary and notes are absent.
const std::string kMinimalRevision = R"({"__className__":"CreativeRevision","id":"00000000-0000-4000-8000-000000000065",)"
                                     R"("target":)" + kDocumentTarget +
                                     R"(,"title":"Draft 2","payload":"{\"blocks\":[]}","digest":"sha256:ab12",)"
                                     R"("authorProfileId":"00000000-0000-4000-8000-0000000000f1","kind":"manual",)"
                                     R"("createdAt":"2024-03-01T10:00:00.000Z"})";
// Sets every field that kMinimalRevision leaves out and uses another kind. The target is the block
// target, so the optional target fields are carried through a nested record too.
const std::string kFullRevision = R"({"__className__":"CreativeRevision","id":"00000000-0000-4000-8000-000000000065",)"
                                  R"("target":)" + kBlockTarget +
                                  R"(,"parentId":"00000000-0000-4000-8000-000000000066","title":"Before the rewrite",)"
                                  R"("summary":"Act one as sent","notes":"Keep for the producer","payload":"{\"blocks\":[{\"type\":\"action\"}]}",)"
                                  R"("digest":"sha256:ab12","authorProfileId":"00000000-0000-4000-8000-0000000000f1",)"
                                  R"("kind":"restore","createdAt":"2024-03-01T10:00:00.000Z"})";

// The flat twins of the two full records above.
const std::string kFlatTarget = R"("targetProjectId":"00000000-0000-4000-8000-0000000000f0","targetAssetType":"screenplay",)"
                                R"("targetAssetId":"00000000-0000-4000-8000-000000000061","targetNodeType":"block",)"
                                R"("targetNodeId":"00000000-0000-4000-8000-000000000062",)"
                                R"("targetAnchorJson":"{\"offset\":12, \"length\":4}","targetRevisionToken":"r-17")";
// Apart from the class name, the values must stay equal to those of kFullThread, and the target
// fields must stand where "target" stands there. The flattening test compares the two as text, so
// a change to one constant needs the same change in the other.
const std::string kFullThreadRecord = R"({"__className__":"CreativeReviewThreadRecord","id":"00000000-0000-4000-8000-000000000064",)" +
                                      kFlatTarget +
                                      R"(,"authorProfileId":"00000000-0000-4000-8000-0000000000f1","authorPenName":"R. Vale",)"
                                      R"("parentId":"00000000-0000-4000-8000-000000000063","body":"Agreed — cut the aside.",)"
                                      R"("resolvedAt":"2024-03-03T09:00:00.000Z","createdAt":"2024-03-01T10:00:00.000Z",)"
                                      R"("updatedAt":"2024-03-02T11:30:00.000Z"})";
// Tied to kFullRevision in the same way: same id, parent, texts, digest and kind, with the target
// spread out under prefixed keys.
const std::string kFullRevisionRecord = R"({"__className__":"CreativeRevisionRecord","id":"00000000-0000-4000-8000-000000000065",)" +
                                        kFlatTarget +
                                        R"(,"parentId":"00000000-0000-4000-8000-000000000066","title":"Before the rewrite",)"
                                        R"("summary":"Act one as sent","notes":"Keep for the producer","payload":"{\"blocks\":[{\"type\":\"action\"}]}",)"
                                        R"("digest":"sha256:ab12","authorProfileId":"00000000-0000-4000-8000-0000000000f1",)"
                                        R"("kind":"restore","createdAt":"2024-03-01T10:00:00.000Z"})";
// Has no nested counterpart and is not compared with one. It uses another asset type and node type
// than the full records, and leaves out the optional target fields.
const std::string kMinimalThreadRecord = R"({"__className__":"CreativeReviewThreadRecord","id":"00000000-0000-4000-8000-000000000063",)"
                                         R"("targetProjectId":"00000000-0000-4000-8000-0000000000f0","targetAssetType":"comicBook",)"
                                         R"("targetAssetId":"00000000-0000-4000-8000-000000000061","targetNodeType":"panel",)"
                                         R"("authorProfileId":"00000000-0000-4000-8000-0000000000f1","body":"b",)"
                                         R"("createdAt":"2024-03-01T10:00:00.000Z"})";
// Adds a third pairing, a page of a picture book, and the "automatic" kind, so the three revision
// kinds each occur in one of the revision samples above.
const std::string kMinimalRevisionRecord = R"({"__className__":"CreativeRevisionRecord","id":"00000000-0000-4000-8000-000000000065",)"
                                           R"("targetProjectId":"00000000-0000-4000-8000-0000000000f0","targetAssetType":"pictureBook",)"
                                           R"("targetAssetId":"00000000-0000-4000-8000-000000000061","targetNodeType":"page",)"
                                           R"("title":"t","payload":"p","digest":"d","authorProfileId":"00000000-0000-4000-8000-0000000000f1",)"
                                           R"("kind":"automatic","createdAt":"2024-03-01T10:00:00.000Z"})";

// The first row passes a null nodeId and expects it to vanish from the output, so null and absent
// read alike. The other rows feed in text already in written form and expect the same text back.
INSTANTIATE_TEST_SUITE_P(CreativeReviewRoundTrip, RecordWritesBack, ::testing::Values(
    RoundTripCase{"WholeDocumentTarget", &roundTrip<CreativeTarget>,
                  R"({"projectId":"00000000-0000-4000-8000-0000000000f0","assetType":"screenplay",)"
                  R"("assetId":"00000000-0000-4000-8000-000000000061","nodeType":"document","nodeId":null})",
                  kDocumentTarget},
    RoundTripCase{"BlockTarget", &roundTrip<CreativeTarget>, kBlockTarget, kBlockTarget},
    RoundTripCase{"OpenThread", &roundTrip<CreativeReviewThread>, kMinimalThread, kMinimalThread},
    RoundTripCase{"ResolvedReply", &roundTrip<CreativeReviewThread>, kFullThread, kFullThread},
    RoundTripCase{"MinimalRevision", &roundTrip<CreativeRevision>, kMinimalRevision, kMinimalRevision},
    RoundTripCase{"FullRevision", &roundTrip<CreativeRevision>, kFullRevision, kFullRevision},
    RoundTripCase{"MinimalThreadRecord", &roundTrip<CreativeReviewThreadRecord>, kMinimalThreadRecord, kMinimalThreadRecord},
    RoundTripCase{"FullThreadRecord", &roundTrip<CreativeReviewThreadRecord>, kFullThreadRecord, kFullThreadRecord},
    RoundTripCase{"MinimalRevisionRecord", &roundTrip<CreativeRevisionRecord>, kMinimalRevisionRecord, kMinimalRevisionRecord},
    RoundTripCase{"FullRevisionRecord", &roundTrip<CreativeRevisionRecord>, kFullRevisionRecord, kFullRevisionRecord}),
    [](const auto &info) { return std::string(info.param.name); });

// A thread's state lies in whether resolvedAt is present, so absence must survive both reading and
// writing. The id is the opposite case: when missing, it is replaced by a fresh one.
TEST(CreativeReviewThread, MissingIdIsDrawnAndAMissingResolvedAtMeansOpen)
{
    Json object = parse(kMinimalThread);
    object.erase("id");
    const auto thread = decode<CreativeReviewThread>(text(object));
    EXPECT_FALSE(thread.id.isNil());
    EXPECT_FALSE(thread.resolvedAt.has_value());
    // The key itself must be missing; writing it as null would fail this check.
    EXPECT_FALSE(thread.toJson().contains("resolvedAt"));
}

// Replaces "target" by its fields under "target"-prefixed names, as the flat twins carry them.
Json flattened(const Json &nested, const char *flatClassName)
{
    Json flat = Json::object();
    // Fields are added in the order they are met, and those of the target go in at the point where
    // "target" stood. The flat records write them at that same point, right after the id.
    for (const auto &[key, value] : nested.items()) {
        if (key == "__className__") {
            // The flat twin has a class name of its own, so the nested record's name cannot be
            // copied over.
            flat[key] = flatClassName;
        } else if (key == "target") {
            for (const auto &[targetKey, targetValue] : value.items()) {
                // The target's class name is dropped, because the flat form has no nested object
                // left for it to describe.
                if (targetKey == "__className__")
                    continue;
                // Index 6 is the first character after the six letters of "target". For projectId
                // the name is first targetprojectId, and raising that p gives targetProjectId.
                std::string name = "target" + targetKey;
                // toupper is undefined for negative values other than EOF, and char may be signed,
                // hence the cast to unsigned char.
                name[6] = char(std::toupper(static_cast<unsigned char>(name[6])));
                flat[name] = targetValue;
            }
        } else {
            flat[key] = value;
        }
    }
    return flat;
}

// Both sides are decoded and written by their records before the comparison, so this checks the
// two record types against each other and not merely the constants. The full forms are used
// because a field absent from both sides would go unchecked.
TEST(CreativeReviewFlatRecords, CarryTheNestedRecordsValuesUnderFlatKeys)
{
    EXPECT_EQ(text(flattened(decode<CreativeReviewThread>(kFullThread).toJson(), "CreativeReviewThreadRecord")),
              text(decode<CreativeReviewThreadRecord>(kFullThreadRecord).toJson()));
    EXPECT_EQ(text(flattened(decode<CreativeRevision>(kFullRevision).toJson(), "CreativeRevisionRecord")),
              text(decode<CreativeRevisionRecord>(kFullRevisionRecord).toJson()));
}

// Targets serve as hash keys, so equality and hash must agree: equal targets with different hashes
// would be missed on lookup.
TEST(CreativeTarget, EqualTargetsCompareAndHashAlike)
{
    const Uuid project = Uuid::random();
    const Uuid asset = Uuid::random();
    // The enumerations are value-initialised because this test does not depend on which values
    // they hold. The node id is left out on purpose, so that a later line can compare absent with
    // present.
    const CreativeTarget a{.projectId = project, .assetType = CreativeAssetType{}, .assetId = asset,
                           .nodeType = CreativeNodeType{}, .anchorJson = QStringLiteral("{}")};
    // The text form of a target is JSON that decodes again. Going through it makes b a separately
    // built record, so equality cannot come from shared data.
    const CreativeTarget b = decode<CreativeTarget>(a.toString().toStdString());
    EXPECT_TRUE(a == b);
    EXPECT_EQ(qHash(a), qHash(b));
    QHash<CreativeTarget, int> lists{{a, 1}};
    // QHash::value returns a default-built int, 0, when the key is missing. Getting 1 proves that
    // b found the entry stored under a.
    EXPECT_EQ(lists.value(b), 1);

    EXPECT_FALSE(a == a.copyWith({.nodeId = Uuid::random()}));          // absent equals only absent
    // The reverse of the line above: here a has the field and the copy lacks it. An anchor of "{}"
    // is not the same as no anchor.
    EXPECT_FALSE(a == a.copyWith({.anchorJson = std::nullopt}));
    EXPECT_FALSE(a == a.copyWith({.assetId = Uuid::random()}));
}

// Takes the text by value, so the shared constants stay untouched, and changes the first match
// only. The searched text must occur: otherwise find returns npos and replace throws
// std::out_of_range.
std::string replaced(std::string text, const std::string &from, const std::string &to)
{
    return text.replace(text.find(from), from.size(), to);
}

// The searched values include their quotes, so "block" matches the whole node type and not part of
// a longer word. Bad names fail as Argument and the message gives the value in its original case;
// this holds for a flat record and for a target nested in a thread. Missing fields, a number or a
// null node type fail as Type. Putting 3 in place of "document" also removes the quotes, which
// makes it a JSON number.
INSTANTIATE_TEST_SUITE_P(CreativeReviewRejects, RecordRefuses, ::testing::Values(
    RefusalCase{"NodeTypeInWrongCase", &decodeOnly<CreativeTarget>,
                 replaced(kBlockTarget, R"("block")", R"("Block")"), Fails::Argument,
                 R"(Value "Block" cannot be converted to "CreativeNodeType")"},
    RefusalCase{"UnknownAssetType", &decodeOnly<CreativeTarget>,
                 replaced(kDocumentTarget, R"("screenplay")", R"("novel")"), Fails::Argument,
                 R"(Value "novel" cannot be converted to "CreativeAssetType")"},
    RefusalCase{"UnknownRevisionKind", &decodeOnly<CreativeRevision>,
                 replaced(kMinimalRevision, R"("manual")", R"("Manual")"), Fails::Argument,
                 R"(Value "Manual" cannot be converted to "CreativeRevisionKind")"},
    RefusalCase{"FlatRecordNodeType", &decodeOnly<CreativeReviewThreadRecord>,
                 replaced(kMinimalThreadRecord, R"("panel")", R"("chapter")"), Fails::Argument,
                 R"(Value "chapter" cannot be converted to "CreativeNodeType")"},
    RefusalCase{"NestedTargetWithBadNodeType", &decodeOnly<CreativeReviewThread>,
                 replaced(kFullThread, R"("block")", R"("BLOCK")"), Fails::Argument,
                 R"(Value "BLOCK" cannot be converted to "CreativeNodeType")"},
    RefusalCase{"TargetWithoutAssetId", &decodeOnly<CreativeTarget>, without(kDocumentTarget, "assetId"), Fails::Type, ""},
    RefusalCase{"NodeTypeAsNumber", &decodeOnly<CreativeTarget>,
                 replaced(kDocumentTarget, R"("document")", "3"), Fails::Type, ""},
    RefusalCase{"ThreadWithoutTarget", &decodeOnly<CreativeReviewThread>, without(kMinimalThread, "target"), Fails::Type, ""},
    RefusalCase{"ThreadWithBrokenTarget", &decodeOnly<CreativeReviewThread>,
                 replaced(kMinimalThread, R"("nodeType":"document")", R"("nodeType":null)"), Fails::Type, ""},
    RefusalCase{"ThreadWithoutBody", &decodeOnly<CreativeReviewThread>, without(kMinimalThread, "body"), Fails::Type, ""},
    RefusalCase{"RevisionWithoutDigest", &decodeOnly<CreativeRevision>, without(kMinimalRevision, "digest"), Fails::Type, ""},
    RefusalCase{"RevisionWithoutKind", &decodeOnly<CreativeRevision>, without(kMinimalRevision, "kind"), Fails::Type, ""},
    RefusalCase{"FlatRecordWithoutTargetAssetId", &decodeOnly<CreativeRevisionRecord>,
                 without(kMinimalRevisionRecord, "targetAssetId"), Fails::Type, ""}),
    [](const auto &info) { return std::string(info.param.name); });

// Each enumeration's value names, in their order: a misspelt or reordered value breaks the wire form.
struct EnumCase
{
    const char *name;
    // The expected names, in order. The same list is the input for decoding and the result to
    // compare with.
    std::vector<std::string> values;
    // Decodes each name through the protocol's registry and returns the names read back from the
    // resulting values.
    std::vector<std::string> (*roundTripAll)(const std::vector<std::string> &);
    // Returns the declared names without any decoding, so a wrong order can be told from a
    // decoding fault.
    std::vector<std::string> (*declared)();
};

// Gives failures a readable row name; an unprinted struct would show as bytes.
void PrintTo(const EnumCase &row, std::ostream *out) { *out << row.name; }

// Binds E inside two capture-free lambdas, which convert to the plain function pointers of
// EnumCase. Rows for different enumerations thus have one type.
template<typename E>
EnumCase enumCase(const char *name, std::vector<std::string> values)
{
    return {name, std::move(values),
            [](const std::vector<std::string> &names) {
                std::vector<std::string> written;
                for (const std::string &value : names) {
                    // The envelope names the type beside the data, since a bare string such as
                    // "page" does not tell which enumeration it belongs to.
                    Json envelope = Json::object();
                    envelope["className"] = protocolClassName(E{});
                    envelope["data"] = value;
                    // The registry returns a std::any, because the type is known only from the
                    // class name at run time.
                    const std::any decoded = Protocol::standard().deserializeByClassName(envelope);
                    // any_cast throws std::bad_any_cast if the registry produced a different type,
                    // so a class name registered for the wrong enumeration fails here even where
                    // the value names agree.
                    written.push_back(enumName(std::any_cast<E>(decoded)).toStdString());
                }
                return written;
            },
            [] {
                std::vector<std::string> names;
                for (std::string_view value : protocolEnumNames(E{}))
                    names.emplace_back(value);
                return names;
            }};
}

class CreativeReviewEnums : public ::testing::TestWithParam<EnumCase> {};

// Order and decoding are checked apart: a list in the wrong order could still decode name by name,
// and a correct list says nothing about the registry.
TEST_P(CreativeReviewEnums, DecodeByClassNameAndKeepTheirOrder)
{
    EXPECT_EQ(GetParam().declared(), GetParam().values);
    EXPECT_EQ(GetParam().roundTripAll(GetParam().values), GetParam().values);
}

// The lists must be complete, as a declared value missing here fails the order check. "manuscript"
// belongs to CreativeAssetType, whereas the CreativeDocumentType used for progress targets refuses
// it.
INSTANTIATE_TEST_SUITE_P(Enums, CreativeReviewEnums, ::testing::Values(
    enumCase<CreativeAssetType>("CreativeAssetType", {"manuscript", "screenplay", "pictureBook", "comicBook"}),
    enumCase<CreativeNodeType>("CreativeNodeType", {"document", "scene", "block", "page", "panel", "element"}),
    enumCase<CreativeRevisionKind>("CreativeRevisionKind", {"manual", "automatic", "restore"})),
    [](const auto &info) { return std::string(info.param.name); });

// Checks the display text, which carries the enumeration's name; the wire form is the value alone.
TEST(CreativeReviewEnumText, IsTheEnumerationNameAndTheValue)
{
    EXPECT_EQ(toString(CreativeNodeType::block), u"CreativeNodeType.block");
    EXPECT_EQ(toString(CreativeRevisionKind::restore), u"CreativeRevisionKind.restore");
}

// Nested and flat records are registered under separate class names, so each needs its own row.
// The three enumerations take a quoted JSON string as their sample.
INSTANTIATE_TEST_SUITE_P(CreativeReview, RecordRegistry, ::testing::Values(
    registryCase<CreativeTarget>("CreativeTarget", kDocumentTarget),
    registryCase<CreativeReviewThread>("CreativeReviewThread", kMinimalThread),
    registryCase<CreativeRevision>("CreativeRevision", kMinimalRevision),
    registryCase<CreativeReviewThreadRecord>("CreativeReviewThreadRecord", kMinimalThreadRecord),
    registryCase<CreativeRevisionRecord>("CreativeRevisionRecord", kMinimalRevisionRecord),
    registryCase<CreativeAssetType>("CreativeAssetType", R"("comicBook")"),
    registryCase<CreativeNodeType>("CreativeNodeType", R"("element")"),
    registryCase<CreativeRevisionKind>("CreativeRevisionKind", R"("automatic")")),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::protocol::testing::creative_review_records
