// tests/protocol/client/endpoint_calls_test.cpp: every endpoint method against the server's
// tables: the JSON body it sends (keys in order, nulls, the values it puts in itself), the path
// it posts to, the result type it decodes, and the server's reading of the same body.
#include "sample_values.h"

#include "protocol/testing/endpoint_samples.h"

#include "async_support.h"
#include "test_http_server.h"

#include "common/json_text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

namespace brevadine::protocol::testing {
namespace {

using common::parseJson;
using common::writeJson;

// Compares the client's endpoint methods with a golden text table, using a scripted HTTP server to
// capture what they send. readGoldenCalls turns the table into GoldenCall entries, and the main
// test walks the endpoint samples, looks each up by "endpoint.method", makes the call and checks
// path, body and decoded result. The body then goes through the server-side decoder, so both
// directions must agree. Smaller tests cover nulls, strict decoding and the method list, including
// which endpoints stream.
struct GoldenCall
{
    std::vector<std::pair<std::string, std::optional<Json>>> keys;   // nullopt: the caller's value
    std::string result;
};

// endpoint.method -> what the tables say it sends and answers.
std::map<std::string, GoldenCall> readGoldenCalls()
{
    std::ifstream file(CLIENT_FIXTURES "/endpoint_calls.golden");
    // An EXPECT, because ASSERT macros work only in functions returning void. With the file
    // missing the map comes back empty, and the caller's count check then stops the test.
    EXPECT_TRUE(file) << "missing golden file";
    std::map<std::string, GoldenCall> calls;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        // Splits the line at the arrow: the left side holds the name and its key=value words, and
        // the text after the arrow's four characters is the result type.
        const size_t arrow = line.find(" -> ");
        std::istringstream words(line.substr(0, arrow));
        std::string name;
        words >> name;
        GoldenCall call{{}, line.substr(arrow + 4)};
        for (std::string key; words >> key;) {
            const size_t equals = key.find('=');
            // A text such as "a b c" arrives as three words, so the value grows from "a to "a b to
            // "a b c" and stops at the closing quote. The size test keeps a lone opening quote
            // from passing as its own closing one.
            std::string value = key.substr(equals + 1);
            // A quoted text may hold blanks: read on to its closing quote.
            while (value.front() == '"' && (value.size() < 2 || value.back() != '"')) {
                std::string more;
                words >> more;
                value += ' ' + more;
            }
            // Only a bare * stands for the caller's value. A key written as key=null holds a JSON
            // null, which is a fixed value and not the same as nullopt.
            call.keys.emplace_back(key.substr(0, equals),
                                   value == "*" ? std::nullopt : std::make_optional(parseJson(value)));
        }
        calls.emplace(name, std::move(call));
    }
    return calls;
}

// Keeps the object's own iteration order, so comparing the result with the table's keys checks
// their order as well as their names.
std::vector<std::string> keysOf(const Json &object)
{
    std::vector<std::string> keys;
    for (const auto &item : object.items())
        keys.push_back(item.key());
    return keys;
}

TEST(EndpointCalls, EveryMethodSendsTheTablesBodyAndDecodesItsResult)
{
    const std::map<std::string, GoldenCall> golden = readGoldenCalls();
    const std::vector<EndpointSample> samples = endpointSamples();
    // The loop below starts from the samples and would not notice a table row that has no sample;
    // the equal counts catch that.
    ASSERT_EQ(samples.size(), golden.size()) << "the declarations and the tables list different methods";

    TestHttpServer server;
    Client client(server.baseUrl());
    for (const EndpointSample &sample : samples) {
        const std::string name = std::string(sample.endpoint) + "." + std::string(sample.method);
        SCOPED_TRACE(name);
        const auto expected = golden.find(name);
        ASSERT_NE(expected, golden.end()) << "not in the tables";
        EXPECT_EQ(sample.resultType, expected->second.result);

        const QString path = QStringLiteral("/%1").arg(QLatin1StringView(sample.endpoint));
        const Json answer = sample.answer();
        server.script(path, Answer{200, QByteArray::fromStdString(writeJson(answer))});
        // The server is shared by all samples and its request list keeps growing, so one call is
        // recognised by the list being exactly one longer.
        const size_t before = server.requests().size();
        const Json decoded = finish(sample.call(client));
        ASSERT_EQ(server.requests().size(), before + 1);
        const RecordedRequest &request = server.requests().back();
        EXPECT_EQ(request.path, path);
        // The decoded value comes back as JSON, so a field lost or altered by the result type
        // shows up as a difference from the answer sent.
        EXPECT_EQ(decoded, answer) << "the result did not decode as its type";

        const Json body = parseJson(request.body.toStdString());
        std::vector<std::string> wantKeys;
        for (const auto &[key, value] : expected->second.keys)
            wantKeys.push_back(key);
        wantKeys.push_back("method");   // the call machinery puts it last
        // Must stop the test on a mismatch: the lines below index the body by these keys and rely
        // on each being there.
        ASSERT_EQ(keysOf(body), wantKeys);
        EXPECT_EQ(body["method"], std::string(sample.method));

        std::map<std::string, Json> passed(sample.passed.begin(), sample.passed.end());
        Json arguments = Json::object();
        for (const auto &[key, value] : expected->second.keys) {
            // A value in the table means the method fills the key in itself, so it must match the
            // table and be absent from the sample's arguments. Without one, the body must carry
            // what the sample passed under that same key, which exposes two swapped arguments.
            if (value) {
                EXPECT_EQ(body[key], *value) << key << " is a value the method puts in itself";
                EXPECT_FALSE(passed.count(key)) << key << " must not be the caller's";
            } else {
                ASSERT_TRUE(passed.count(key)) << key << " is the caller's value";
                EXPECT_EQ(body[key], passed[key]) << key << " carries another argument";
            }
            // Ends up as the body without "method", which is what the decoder is expected to give
            // back.
            arguments[key] = body[key];
        }
        // The server reads the body back into the same values.
        EXPECT_EQ(sample.redecode(body), arguments);
    }
}

TEST(EndpointCalls, OptionalArgumentsLeftEmptyTravelAsNullUnderTheirKey)
{
    TestHttpServer server;
    Client client(server.baseUrl());
    server.script(QStringLiteral("/projects"), Answer{200, "null"});
    server.script(QStringLiteral("/bookPart"), Answer{200, QByteArray::fromStdString(writeJson(Chapter{}.toJson()))});
    server.script(QStringLiteral("/coverArtGenerator"), Answer{200, "\"art\""});
    server.script(QStringLiteral("/fileUpload"), Answer{200, "\"/uploads/a.png\""});

    const Uuid scene = sample<Uuid>(1);
    EXPECT_EQ(finish(client.projects.updateSceneSynopsis(scene, QStringLiteral("A summary"), std::nullopt)), std::nullopt);
    finish(client.bookPart.assignChapterToPart(scene, std::nullopt));
    finish(client.coverArtGenerator.generateCoverArt(QStringLiteral("Fantasy"), QStringLiteral("Epic"),
                                                     QStringLiteral("Illustrated"), QStringLiteral("Dark & Moody"),
                                                     QString(), QStringLiteral("Portrait"), std::nullopt,
                                                     QStringLiteral("Pen"), AiPlatform::openAi));
    finish(client.fileUpload.uploadAvatar(QByteArray(), QStringLiteral("a.png")));

    const auto &requests = server.requests();
    // Guards the indexing below; requests are stored in the order the four calls were made.
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].body.toStdString(),
              R"({"sceneId":"00000000-0000-4000-8000-000000000001","summary":"A summary","status":null,)"
              R"("method":"updateSceneSynopsis"})");
    EXPECT_EQ(requests[1].body.toStdString(),
              R"({"chapterId":"00000000-0000-4000-8000-000000000001","partId":null,"method":"assignChapterToPart"})");
    const Json cover = parseJson(requests[2].body.toStdString());
    EXPECT_TRUE(cover["bookTitle"].is_null());
    EXPECT_TRUE(cover["isBackCover"].is_null()) << "a named argument left out is still sent";
    EXPECT_EQ(cover["platform"], "openAi");
    // An empty byte array travels as an empty list, not as null.
    EXPECT_EQ(requests[3].body.toStdString(), R"({"fileBytes":[],"fileName":"a.png","method":"uploadAvatar"})");
}

TEST(EndpointCalls, ANullAnswerIsNullOnlyWhereTheResultIsOptional)
{
    TestHttpServer server;
    Client client(server.baseUrl());
    server.script(QStringLiteral("/comicBook"), Answer{200, "null"});
    server.script(QStringLiteral("/projects"), Answer{200, "null"});
    // Both calls get the same null body. getDocument has an optional result and yields nullopt,
    // while createBook needs a value and throws.
    EXPECT_EQ(finish(client.comicBook.getDocument(sample<Uuid>(1))), std::nullopt);
    EXPECT_THROW(finish(client.projects.createBook(NewBookRequest{})), DecodeError);
}

TEST(EndpointMethods, TheServerReadsArgumentsStrictly)
{
    using Save = methods::projects::saveSceneContent;
    // The valid body that the bad cases start from. All but the first copy it and spoil a single
    // key, so a refusal can be traced to that key.
    const Json good = {{"method", "saveSceneContent"}, {"sceneId", "00000000-0000-4000-8000-000000000001"},
                       {"content", "[]"}, {"wordCount", 3}, {"wordCountDiff", -1}, {"characterCount", 12}};
    const Save::Args args = Save::decode(good);
    EXPECT_EQ(args.wordCountDiff, -1);
    EXPECT_EQ(args.content, u"[]");

    struct Case { const char *what; Json body; };
    const std::vector<Case> bad{
        {"not an object", Json::array()},
        {"a key missing", [&] { Json b = good; b.erase("content"); return b; }()},
        {"a required key null", [&] { Json b = good; b["wordCount"] = nullptr; return b; }()},
        {"a text for a number", [&] { Json b = good; b["wordCount"] = "3"; return b; }()},
        {"a malformed id", [&] { Json b = good; b["sceneId"] = "not-a-uuid"; return b; }()},
    };
    for (const Case &c : bad)
        EXPECT_THROW(Save::decode(c.body), DecodeError) << c.what;

    using Upload = methods::fileUpload::uploadAvatar;
    // Bytes travel as a list of numbers from 0 to 255. The explicit length 3 is needed because the
    // first byte is zero, where a plain C string would end.
    EXPECT_EQ(Upload::decode(Json{{"fileBytes", {0, 255, 7}}, {"fileName", "a"}}).fileBytes, QByteArray("\x00\xff\x07", 3));
    // 256 is the first number that no longer fits a byte; it must be refused, not wrapped to 0.
    EXPECT_THROW(Upload::decode(Json{{"fileBytes", {256}}, {"fileName", "a"}}), DecodeError);
    EXPECT_THROW(Upload::decode(Json{{"fileBytes", "AAE="}, {"fileName", "a"}}), DecodeError);
    // An optional argument may be left out altogether.
    EXPECT_EQ(methods::bookPart::assignChapterToPart::decode(
                  Json{{"chapterId", "00000000-0000-4000-8000-000000000001"}}).partId,
              std::nullopt);
}

TEST(EndpointMethods, TheTableListsEveryMethodOnceWithStreamsMarked)
{
    std::set<std::pair<std::string_view, std::string_view>> seen;
    std::set<std::string_view> streams;
    for (const methods::MethodInfo &info : methods::all()) {
        // emplace reports false in second when the pair is already in the set, which is how a
        // method listed twice is found.
        EXPECT_TRUE(seen.emplace(info.endpoint, info.method).second) << info.endpoint << "." << info.method;
        if (info.stream)
            streams.insert(info.endpoint);
    }
    // The table is five entries longer than the samples, matching the five streaming endpoints
    // expected next.
    EXPECT_EQ(seen.size(), endpointSamples().size() + 5);
    EXPECT_EQ(streams, (std::set<std::string_view>{"chat", "notificationUpdates", "presence", "projectUpdates",
                                                   "releaseUpdates"}));
}

} // namespace
} // namespace brevadine::protocol::testing
