// tests/protocol/administration_records_test.cpp: service settings, host metrics, broadcasts, logs, plug-ins.
#include "tests/protocol/account_record_cases.h"

#include <string>
#include <string_view>

namespace brevadine::protocol::testing::administration_records {
namespace {

using namespace account_cases;

// Checks the administration records in three table-driven suites that share the row types and
// helpers of the account cases. The first reads sparse or loosely written JSON and compares what
// is written back with a separate expected text. The second reads complete records and expects the
// very same bytes back. The third expects reading to raise a given type of error. In each row a
// function pointer such as roundTrip<Plugin> or throws<Plugin, TypeError> fixes the record type,
// so one test body serves them all.
class AdministrationReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(AdministrationReadTest, WritesBackTheExpectedKeys)
{
    // expectWritten compares the texts exactly unless the expected one holds "id":"*", in which
    // case the id is checked for its form and the rest for equality.
    expectWritten(GetParam().read(GetParam().input), GetParam().expected);
}

// These rows pin what reading adds or changes. The class name is written first even if the input
// lacks it, a whole cpuPercent of 12 becomes 12.0, and a time given as the number 0 becomes
// 1970-01-01T00:00:00.000Z. A missing id is drawn for GlobalSettings, but for EmailBroadcast and
// Plugin, whose ids are numbers, the key simply stays out. Measurements that were not given are
// left out as well instead of being written as null.
INSTANTIATE_TEST_SUITE_P(Administration, AdministrationReadTest, ::testing::Values(
    ReadCase{"GlobalSettingsFromClassNameOnly", &roundTrip<GlobalSettings>,
        R"({"__className__":"GlobalSettings"})",
        R"({"__className__":"GlobalSettings","id":"*","hideDeveloperSection":false,"hideLearningSection":false})"},
    ReadCase{"DropletMetricsWholeCpuIsReal", &roundTrip<DropletMetrics>,
        R"({"id":7,"name":"app-1","region":"fra1","sizeSlug":"s-2vcpu-4gb","status":"active","memoryMb":4096,"vcpus":2,"diskGb":80,"cpuPercent":12})",
        R"({"__className__":"DropletMetrics","id":7,"name":"app-1","region":"fra1","sizeSlug":"s-2vcpu-4gb","status":"active","memoryMb":4096,"vcpus":2,"diskGb":80,"cpuPercent":12.0})"},
    ReadCase{"DropletMetricsWithoutMeasurements", &roundTrip<DropletMetrics>,
        R"({"id":7,"name":"app-1","region":"fra1","sizeSlug":"s","status":"off","memoryMb":4096,"vcpus":2,"diskGb":80,"metricsError":"agent down"})",
        R"({"__className__":"DropletMetrics","id":7,"name":"app-1","region":"fra1","sizeSlug":"s","status":"off","memoryMb":4096,"vcpus":2,"diskGb":80,"metricsError":"agent down"})"},
    ReadCase{"EmailBroadcastWithoutId", &roundTrip<EmailBroadcast>,
        R"({"subject":"News","bodyHtml":"<p>Hi</p>","senderEmail":"news@example.org","filtersSummary":"all","recipientCount":3,"successCount":3,"failureCount":0,"status":"sent","sentAt":"2024-05-01T10:00:00Z"})",
        R"({"__className__":"EmailBroadcast","subject":"News","bodyHtml":"<p>Hi</p>","senderEmail":"news@example.org","filtersSummary":"all","recipientCount":3,"successCount":3,"failureCount":0,"status":"sent","sentAt":"2024-05-01T10:00:00.000Z"})"},
    ReadCase{"LogQueryResultWithoutRows", &roundTrip<LogQueryResult>,
        R"({"columns":[],"rows":[],"totalCount":0})",
        R"({"__className__":"LogQueryResult","columns":[],"rows":[],"totalCount":0})"},
    ReadCase{"LogRowWithEmptyValues", &roundTrip<LogRowDto>,
        R"({"id":1,"values":{}})",
        R"({"__className__":"LogRowDto","id":1,"values":{}})"},
    ReadCase{"PluginWithoutId", &roundTrip<Plugin>,
        R"({"name":"spell","description":"","createdAt":0,"updatedAt":0})",
        R"({"__className__":"Plugin","name":"spell","description":"","createdAt":"1970-01-01T00:00:00.000Z","updatedAt":"1970-01-01T00:00:00.000Z"})"}),
    caseName<ReadCase>);

// Rows of this suite leave expected unset, which makes it a null pointer. They cannot be moved to
// the read suite as they are, because that test turns expected into a std::string.
class AdministrationFullTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(AdministrationFullTest, WritesBackByteForByte)
{
    // The left side is a std::string, so this compares characters and not pointers. Key order,
    // spacing and number format all count.
    EXPECT_EQ(GetParam().read(GetParam().input), GetParam().input);
}

// Each input must already be in the form the writer produces: class name first, keys in the
// record's order, times with milliseconds, and real numbers with a decimal part, such as 61.0. The
// LogRowDto row lists "b" before "a" to show that values keep the order they were read in and are
// not sorted. In LogQueryResult the second row has no time, and its empty message must survive as
// an empty text.
INSTANTIATE_TEST_SUITE_P(Administration, AdministrationFullTest, ::testing::Values(
    ReadCase{"GlobalSettings", &roundTrip<GlobalSettings>,
        R"({"__className__":"GlobalSettings","id":"00000000-0000-4000-8000-000000000001","hideDeveloperSection":true,"hideLearningSection":true})"},
    ReadCase{"DropletMetrics", &roundTrip<DropletMetrics>,
        R"({"__className__":"DropletMetrics","id":7,"name":"app-1","region":"fra1","sizeSlug":"s-2vcpu-4gb","status":"active","publicIp":"203.0.113.7","memoryMb":4096,"vcpus":2,"diskGb":80,"createdAt":"2023-01-01T00:00:00.000Z","cpuPercent":12.5,"memoryUsedPercent":61.0,"diskUsedPercent":40.25,"load1":0.5,"load5":0.75,"load15":1.0,"metricsError":"partial"})"},
    ReadCase{"EmailBroadcast", &roundTrip<EmailBroadcast>,
        R"({"__className__":"EmailBroadcast","id":3,"subject":"News","bodyHtml":"<p>Hi &amp; welcome</p>","senderEmail":"news@example.org","filtersSummary":"AI enabled only","recipientCount":120,"successCount":118,"failureCount":2,"status":"sent","sentAt":"2024-05-01T10:00:00.000Z"})"},
    ReadCase{"BroadcastFilters", &roundTrip<BroadcastFilters>,
        R"({"__className__":"BroadcastFilters","aiEnabledOnly":true})"},
    ReadCase{"LogQueryResult", &roundTrip<LogQueryResult>,
        R"({"__className__":"LogQueryResult","columns":["time","message"],"rows":[{"__className__":"LogRowDto","id":1,"time":"2024-05-01T10:00:00.000Z","values":{"time":"2024-05-01 10:00","message":"started"}},{"__className__":"LogRowDto","id":2,"values":{"message":""}}],"totalCount":2400})"},
    ReadCase{"LogRowDto", &roundTrip<LogRowDto>,
        R"({"__className__":"LogRowDto","id":9,"time":"2024-05-01T10:00:00.000Z","values":{"b":"2","a":"1"}})"},
    ReadCase{"Plugin", &roundTrip<Plugin>,
        R"({"__className__":"Plugin","id":5,"name":"spell","description":"Spell checking","createdAt":"2024-01-01T00:00:00.000Z","updatedAt":"2024-02-01T00:00:00.000Z"})"},
    ReadCase{"PluginVersion", &roundTrip<PluginVersion>,
        R"({"__className__":"PluginVersion","id":8,"pluginId":5,"version":"1.2.0","bytecodePath":"plugins/spell/1.2.0.wasm","changelog":"Faster","createdAt":"2024-02-01T00:00:00.000Z"})"},
    ReadCase{"Greeting", &roundTrip<Greeting>,
        R"({"__className__":"Greeting","message":"Hello","author":"Server","timestamp":"2024-05-01T10:00:00.000Z"})"}),
    caseName<ReadCase>);

// Here the row's function returns the message of the error it caught, not a written record.
class AdministrationFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(AdministrationFailureTest, RefusesTheRecord)
{
    // throws reports a test failure by itself when reading succeeds or raises another type of
    // error, and then returns an empty message.
    const std::string message = GetParam().read(GetParam().input);
    // Rows without a message hold an empty text, which find locates at position 0 of any string,
    // so those rows check only the type of the error.
    EXPECT_NE(message.find(GetParam().message), std::string::npos) << message;
}

// The type of error depends on the field. A missing id, time, list or map is a TypeError, and so
// is a value of the wrong kind: "12" is not taken as a number, nor 3 as a text. A missing bool, as
// in BroadcastFilters, is a TypeNotFoundError instead. An enumeration name that is a string but
// not one of the known names, case included, is an ArgumentError that quotes both the value and
// the type.
INSTANTIATE_TEST_SUITE_P(Administration, AdministrationFailureTest, ::testing::Values(
    FailureCase{"DropletMetricsWithoutId", &throws<DropletMetrics, TypeError>,
        R"({"name":"app-1","region":"fra1","sizeSlug":"s","status":"active","memoryMb":1,"vcpus":1,"diskGb":1})"},
    FailureCase{"DropletMetricsCpuAsText", &throws<DropletMetrics, TypeError>,
        R"({"id":7,"name":"app-1","region":"fra1","sizeSlug":"s","status":"active","memoryMb":1,"vcpus":1,"diskGb":1,"cpuPercent":"12"})"},
    FailureCase{"EmailBroadcastIdAsText", &throws<EmailBroadcast, TypeError>,
        R"({"id":"3","subject":"News","bodyHtml":"","senderEmail":"e","filtersSummary":"all","recipientCount":0,"successCount":0,"failureCount":0,"status":"sent","sentAt":"2024-05-01T10:00:00Z"})"},
    FailureCase{"EmailBroadcastWithoutSentAt", &throws<EmailBroadcast, TypeError>,
        R"({"subject":"News","bodyHtml":"","senderEmail":"e","filtersSummary":"all","recipientCount":0,"successCount":0,"failureCount":0,"status":"sent"})"},
    FailureCase{"BroadcastFiltersWithoutFlag", &throws<BroadcastFilters, TypeNotFoundError>, R"({})",
        "No deserialization found for type"},
    FailureCase{"LogQueryResultWithNullRow", &throws<LogQueryResult, TypeError>,
        R"({"columns":[],"rows":[null],"totalCount":1})"},
    FailureCase{"LogQueryResultWithoutColumns", &throws<LogQueryResult, TypeError>,
        R"({"rows":[],"totalCount":0})"},
    FailureCase{"LogRowWithoutValues", &throws<LogRowDto, TypeError>, R"({"id":1})"},
    FailureCase{"LogRowWithNumberValue", &throws<LogRowDto, TypeError>, R"({"id":1,"values":{"count":3}})"},
    FailureCase{"PluginVersionWithoutPluginId", &throws<PluginVersion, TypeError>,
        R"({"version":"1.2.0","bytecodePath":"p","changelog":"","createdAt":"2024-02-01T00:00:00Z"})"},
    FailureCase{"GreetingWithoutTimestamp", &throws<Greeting, TypeError>, R"({"message":"Hello","author":"Server"})"},
    FailureCase{"GreetingAuthorAsProfile", &throws<Greeting, TypeError>,
        R"({"message":"Hello","author":{"penName":"Ann"},"timestamp":"2024-05-01T10:00:00Z"})"},
    FailureCase{"LogTableTypeInOtherCase", &throws<LogTableType, ArgumentError>, R"("SessionLog")",
        R"(Value "SessionLog" cannot be converted to "LogTableType")"}),
    caseName<FailureCase>);

} // namespace
} // namespace brevadine::protocol::testing::administration_records
