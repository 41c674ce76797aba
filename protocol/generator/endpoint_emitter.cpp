// protocol/generator/endpoint_emitter.cpp: the C++ of the endpoint declarations.
#include "endpoint_emitter.h"
#include "support.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>
#include <stdexcept>

namespace protogen {
namespace {

// What every endpoint object already has; a method so named would hide it.
const std::set<std::string> kBaseMembers{"name", "caller", "client", "call", "openStream"};

// Both the class that clientHeader declares and the definitions in clientSource take their name
// from here, so the two must go on sharing it. An endpoint "books" becomes EndpointBooks.
std::string className(const Endpoint &endpoint)
{
    std::string name = endpoint.name;
    // front() needs a name that is not empty. The cast keeps a char with a negative value out of
    // toupper, where it would be undefined.
    name.front() = char(std::toupper(static_cast<unsigned char>(name.front())));
    return "Endpoint" + name;
}

// Rebuilds the schema's own spelling, not the C++ one, by following the first argument at each
// level: a list of lists of int comes back as list<list<int>>.
std::string declaredType(const TypeRef &type)
{
    if (type.arguments.empty())
        return type.name;
    return type.name + "<" + declaredType(type.arguments.front()) + ">";
}

// The result as the declaration spells it: "void", "list<Book>", "Scene?", "stream ChatMessage".
std::string declaredResult(const Method &method)
{
    if (!method.result)
        return "void";
    // kResultType, the MethodInfo table and the samples all take this text, so a change of
    // spelling reaches the three together.
    return (method.resultStream ? "stream " : "") + declaredType(*method.result) + (method.resultOptional ? "?" : "");
}

// Turns schema types into the C++ text that the emitters below paste into their output. It holds
// no state besides the type lookup, so one object serves every file of a run.
class EndpointTypes
{
public:
    // Both users declare their SetIndex just before this object in the same scope, so the index
    // outlives it.
    explicit EndpointTypes(const SetIndex &index) : m_types(index) {}

    std::string value(const Parameter &parameter) const
    {
        // A parameter may lack a type only when it has a fixed value; checkEndpoints rejects the
        // rest. Such a value is decoded as plain Json.
        if (!parameter.type)
            return "Json";
        const std::string type = m_types.valueType(*parameter.type);
        return parameter.optional ? "std::optional<" + type + ">" : type;
    }

    // Reads the type without testing for it. That holds for what cppParameters returns: fixed
    // parameters are left out there, and checkEndpoints demands a type of the others.
    std::string parameter(const Parameter &parameter) const
    {
        const TypeRef &type = *parameter.type;
        // The choice looks at the bare type, so an optional string is still passed by reference,
        // as a const std::optional of it. Numbers, enums and other small values go by copy.
        const bool byReference = type.name == "string" || type.name == "bytes" || type.name == "map"
            || m_types.isList(type) || m_types.isRecord(type);
        // The text ends in " &" or in a space, so parameterList can append the parameter's name
        // directly.
        return byReference ? "const " + value(parameter) + " &" : value(parameter) + " ";
    }

    // The bare element type of a stream. It needs a result to be set, and it ignores
    // resultOptional, unlike result() below.
    std::string item(const Method &method) const { return m_types.valueType(*method.result); }

    std::string result(const Method &method) const
    {
        if (!method.result)
            return "void";
        const std::string type = m_types.valueType(*method.result);
        return method.resultOptional ? "std::optional<" + type + ">" : type;
    }

    std::string task(const Method &method) const
    {
        // QCoro::Task<> is the task without a value, so a method that declares no result is still
        // awaited like the others.
        return method.result ? "QCoro::Task<" + result(method) + ">" : "QCoro::Task<>";
    }

    // Writes a fixed value as a C++ expression for argumentList. The order of the tests matters:
    // null and quoted text are recognised from the literal alone, before the type is consulted.
    std::string fixed(const Parameter &parameter) const
    {
        const std::string &value = *parameter.fixed;
        if (value == "null")
            return "std::nullopt";
        // The value still carries its own quotes from the declaration, so it goes in as it stands;
        // quote() would add a second pair.
        if (value.front() == '"')
            return "QStringLiteral(" + value + ")";
        // An enum value is written in the declaration by its bare name. It passes through cppName
        // here because the generated enumerator must be a legal C++ name.
        if (m_types.isEnum(*parameter.type))
            return parameter.type->name + "::" + cppName(value);
        // A plain 5 would reach arg() as an int; qint64(5) gives it the 64-bit type.
        if (parameter.type->name == "int")
            return "qint64(" + value + ")";
        return value;
    }

    bool isEnum(const TypeRef &type) const { return m_types.isEnum(type); }

private:
    Types m_types;
};

// The C++ parameters in their order: the map's own, then the named ones, which may be left out.
std::vector<const Parameter *> cppParameters(const Method &method)
{
    // The pointers lead into method.parameters, so they hold as long as the method lives and that
    // vector is not changed. samplesPart also works out a parameter's position from them.
    std::vector<const Parameter *> out;
    for (const Parameter &parameter : method.parameters) {
        if (!parameter.fixed && !parameter.stream && !parameter.named)
            out.push_back(&parameter);
    }
    // Named parameters get a default value, and C++ allows defaults only at the end of a parameter
    // list, hence the second pass. Declared as (named a, b, fixed c), the method takes b and then
    // a; c does not appear.
    for (const Parameter &parameter : method.parameters) {
        if (parameter.named)
            out.push_back(&parameter);
    }
    return out;
}

// Serves the declaration in the header and the definition in the source, so that the two
// signatures match.
std::string parameterList(const Method &method, const EndpointTypes &types, bool withDefaults)
{
    std::string out;
    for (const Parameter *parameter : cppParameters(method)) {
        if (!out.empty())
            out += ", ";
        out += types.parameter(*parameter) + cppName(parameter->key);
        // C++ forbids repeating a default argument in the definition, so clientSource passes false
        // for withDefaults. nullopt fits because checkEndpoints requires a named parameter to be
        // optional.
        if (withDefaults && parameter->named)
            out += " = std::nullopt";
    }
    return out;
}

std::string argumentList(const Method &method, const EndpointTypes &types)
{
    std::string out;
    // Walks the parameters in declaration order, not in that of cppParameters: values travel by
    // key, so the order of the C++ signature does not matter here. Fixed values are included
    // although the caller never sees them.
    for (const Parameter &parameter : method.parameters) {
        if (parameter.stream)
            continue;
        if (!out.empty())
            out += ", ";
        // For a parameter id and an int limit fixed at 5 the list becomes {arg("id", id),
        // arg("limit", qint64(5))}. Without parameters it is {}.
        out += "arg(" + quote(parameter.key) + ", "
            + (parameter.fixed ? types.fixed(parameter) : cppName(parameter.key)) + ")";
    }
    return "{" + out + "}";
}

// inner must bring its own leading "::", as in "::methods::books", since it is joined straight to
// the namespace. namespaceClose needs the same value.
std::string namespaceOpen(const EmitOptions &options, const std::string &inner = {})
{
    return "namespace " + options.cppNamespace + inner + " {\n\n";
}

std::string namespaceClose(const EmitOptions &options, const std::string &inner = {})
{
    return "} // namespace " + options.cppNamespace + inner + "\n";
}

// The text as "// " lines of at most about a hundred characters.
std::string commentLines(const std::string &text)
{
    std::string out;
    std::string line;
    std::istringstream words(text);
    // Reading word by word turns line breaks in the text into spaces, so no part of it can land
    // outside the "// " lines.
    for (std::string word; words >> word;) {
        // The joining space is not counted. A line of 60 and a word of 36 make 96 and still fit,
        // giving 97 characters and 100 with the "// "; a word of 37 starts a new line. A single
        // word longer than 96 is kept whole on its own line.
        if (!line.empty() && line.size() + word.size() > 96) {
            out += "// " + line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    // An endpoint without a comment yields an empty string, not a bare "//" line.
    return line.empty() ? out : out + "// " + line + "\n";
}

// Tells umbrellaHeaders which files are worth including. The header of a file with custom
// endpoints alone is still written, but holds no class.
bool hasClientClasses(const EndpointFile &file)
{
    return std::any_of(file.endpoints.begin(), file.endpoints.end(), [](const Endpoint &e) { return !e.custom; });
}

std::string clientHeader(const EndpointFile &file, const EndpointTypes &types, const EmitOptions &options)
{
    std::ostringstream out;
    out << banner(file.path) << "#pragma once\n\n#include \"protocol/client/server_client.h\"\n#include \""
        << options.includePrefix << "/" << options.setName << ".h\"\n\n" << namespaceOpen(options);
    for (const Endpoint &endpoint : file.endpoints) {
        // A custom endpoint gets no generated class. Its methods still appear in the methods
        // headers, the table and the samples. clientSource must skip the same endpoints, or it
        // would define members of undeclared classes.
        if (endpoint.custom)
            continue;
        out << commentLines(endpoint.comment);
        const std::string name = className(endpoint);
        out << "class " << name << " final : public EndpointBase\n{\npublic:\n    explicit " << name
            << "(EndpointCaller &caller) : EndpointBase(caller, QStringLiteral(" << quote(endpoint.name)
            << ")) {}\n";
        for (const Method &method : endpoint.methods)
            out << "    " << types.task(method) << " " << cppName(method.name) << "("
                << parameterList(method, types, true) << ") const;\n";
        out << "};\n\n";
    }
    out << namespaceClose(options);
    return out.str();
}

// The client's calls of one declaration file are defined in this many sources, each with an
// equal share of the methods (cmake/ProtocolSchemas.cmake names them "<file>_part<n>.cpp"): one
// source instantiating every call took the longest to compile of the library.
constexpr size_t kClientSourceParts = 2;

std::string clientSource(const EndpointFile &file, const EndpointTypes &types, const EmitOptions &options,
                         size_t part)
{
    // The count must cover exactly the methods that the loop below numbers, or the last part would
    // end too early or too late.
    size_t methods = 0;
    for (const Endpoint &endpoint : file.endpoints)
        methods += endpoint.custom ? 0 : endpoint.methods.size();
    // Multiplying before dividing spreads the remainder and makes each part end where the next
    // begins. Five methods give 0 to 2 and 2 to 5. A single method gives 0 to 0 and 0 to 1, so the
    // first source is written without any calls.
    const size_t first = methods * part / kClientSourceParts;
    const size_t end = methods * (part + 1) / kClientSourceParts;
    std::ostringstream out;
    out << banner(file.path) << "#include \"" << options.includePrefix << "/endpoints/" << file.stem << ".h\"\n\n"
        << namespaceOpen(options);
    size_t position = 0;
    for (const Endpoint &endpoint : file.endpoints) {
        if (endpoint.custom)
            continue;
        for (const Method &method : endpoint.methods) {
            // The position runs on across endpoints and is raised before the test, so methods of
            // the other part are counted too.
            const size_t at = position++;
            if (at < first || at >= end)
                continue;
            out << types.task(method) << " " << className(endpoint) << "::" << cppName(method.name) << "("
                << parameterList(method, types, false) << ") const\n{\n    return call<" << types.result(method)
                << ">(QStringLiteral(" << quote(method.name) << "), " << argumentList(method, types) << ");\n}\n\n";
        }
    }
    out << namespaceClose(options);
    return out.str();
}

// Writes one struct per method, for custom endpoints as well: the names as declared, the value
// types, and the functions between them and Json. The struct is also the M that the samples hand
// to encodedResult.
std::string methodsHeader(const EndpointFile &file, const EndpointTypes &types, const EmitOptions &options)
{
    std::ostringstream out;
    out << banner(file.path) << "#pragma once\n\n#include \"protocol/arguments.h\"\n#include \""
        << options.includePrefix << "/" << options.setName << ".h\"\n\n#include <string_view>\n\n";
    for (const Endpoint &endpoint : file.endpoints) {
        const std::string inner = "::methods::" + cppName(endpoint.name);
        out << namespaceOpen(options, inner);
        for (const Method &method : endpoint.methods) {
            out << "struct " << cppName(method.name) << "\n{\n"
                << "    static constexpr std::string_view kEndpoint = " << quote(endpoint.name) << ";\n"
                << "    static constexpr std::string_view kMethod = " << quote(method.name) << ";\n"
                << "    static constexpr std::string_view kResultType = " << quote(declaredResult(method)) << ";\n"
                << "    static constexpr bool kStream = " << (method.resultStream ? "true" : "false") << ";\n";
            // A stream has Item and Incoming in place of Result. checkEndpoints makes sure that a
            // stream method has exactly one input stream, so Incoming is defined once.
            if (method.resultStream) {
                out << "    using Item = " << types.item(method) << ";\n";
                for (const Parameter &parameter : method.parameters) {
                    if (parameter.stream)
                        out << "    using Incoming = " << types.value(parameter) << ";\n";
                }
            } else {
                out << "    using Result = " << types.result(method) << ";\n";
            }
            out << "    struct Args\n    {\n";
            // The fields must keep this order and selection: methodsSource fills them with
            // designated initializers, which C++20 accepts only in the order of the members. Fixed
            // parameters are fields too, because they arrive in the call body like the others.
            for (const Parameter &parameter : method.parameters) {
                if (!parameter.stream)
                    out << "        " << types.value(parameter) << " " << cppName(parameter.key) << ";\n";
            }
            out << "    };\n    static Args decode(const Json &arguments);\n";
            // A method without a result gets no encode function, as there is no value to write;
            // its Result is void. The encodedResult template in the samples tests for that case.
            if (method.resultStream)
                out << "    static Json encodeItem(const Item &item) { return Codec<Item>::write(item); }\n";
            else if (method.result)
                out << "    static Json encodeResult(const Result &result) { return Codec<Result>::write(result); }\n";
            out << "};\n\n";
        }
        out << namespaceClose(options, inner) << "\n";
    }
    return out.str();
}

// Defines the decode functions that methodsHeader declares. The generated code first requires an
// argument object and then reads the fields by key.
std::string methodsSource(const EndpointFile &file, const EndpointTypes &types, const EmitOptions &options)
{
    std::ostringstream out;
    out << banner(file.path) << "#include \"" << options.includePrefix << "/methods/" << file.stem << ".h\"\n\n";
    for (const Endpoint &endpoint : file.endpoints) {
        const std::string inner = "::methods::" + cppName(endpoint.name);
        out << namespaceOpen(options, inner);
        for (const Method &method : endpoint.methods) {
            const std::string name = cppName(method.name);
            out << name << "::Args " << name << "::decode(const Json &arguments)\n{\n"
                << "    requireArgumentObject(arguments);\n    return Args{";
            // Tells whether a field has been written, for the layout only: no fields give "return
            // Args{};", otherwise each has its own line and the brace is indented. The comma after
            // the last field is legal C++.
            bool any = false;
            for (const Parameter &parameter : method.parameters) {
                if (parameter.stream)
                    continue;
                // The field has the C++ form of the name, while the lookup uses the key as
                // declared. The two can differ where cppName changes a name.
                out << (any ? "" : "\n") << "        ." << cppName(parameter.key) << " = readArgument<"
                    << types.value(parameter) << ">(arguments, " << quote(parameter.key) << "),\n";
                any = true;
            }
            out << (any ? "    " : "") << "};\n}\n\n";
        }
        out << namespaceClose(options, inner) << "\n";
    }
    return out.str();
}

// With client set it gathers the endpoint classes, otherwise the method structs. Only the second
// form declares MethodInfo and all(), which tableSource defines.
std::string umbrellaHeaders(const std::vector<EndpointFile> &files, const EmitOptions &options, bool client)
{
    std::ostringstream out;
    out << banner("the endpoint declarations") << "#pragma once\n\n";
    for (const EndpointFile &file : files) {
        if (!client || hasClientClasses(file))
            out << "#include \"" << options.includePrefix << (client ? "/endpoints/" : "/methods/") << file.stem
                << ".h\"\n";
    }
    if (!client) {
        out << "\n#include <vector>\n\n" << namespaceOpen(options, "::methods")
            << "struct MethodInfo\n{\n    std::string_view endpoint;\n    std::string_view method;\n"
               "    std::string_view resultType;   // as declared: \"void\", \"list<Book>\", \"Scene?\"\n"
               "    bool stream = false;\n};\n\n"
               "// Every declared method, endpoint by endpoint in declaration order.\n"
               "const std::vector<MethodInfo> &all();\n\n"
            << namespaceClose(options, "::methods");
    }
    return out.str();
}

std::string tableSource(const std::vector<EndpointFile> &files, const EmitOptions &options)
{
    std::ostringstream out;
    // The table is a static inside the function, so it is built on the first call and is ready
    // even for code that runs during static initialisation.
    out << banner("the endpoint declarations") << "#include \"" << options.includePrefix << "/methods.h\"\n\n"
        << namespaceOpen(options, "::methods") << "const std::vector<MethodInfo> &all()\n{\n"
        << "    static const std::vector<MethodInfo> table{\n";
    // The same walk as in methodsHeader, with custom endpoints and streams included, so each
    // generated struct has its row.
    for (const EndpointFile &file : files) {
        for (const Endpoint &endpoint : file.endpoints) {
            for (const Method &method : endpoint.methods)
                out << "        {" << quote(endpoint.name) << ", " << quote(method.name) << ", "
                    << quote(declaredResult(method)) << ", " << (method.resultStream ? "true" : "false") << "},\n";
        }
    }
    out << "    };\n    return table;\n}\n\n" << namespaceClose(options, "::methods");
    return out.str();
}

// "planning" -> "addPlanningSamples": the function that adds one declaration file's samples.
std::string samplesFunction(const EndpointFile &file)
{
    std::string name = "add";
    bool upper = true;
    // Underscores are dropped and the letter after one is raised: "chat_room" gives
    // addChatRoomSamples.
    for (const char c : file.stem) {
        if (c == '_') {
            upper = true;
            continue;
        }
        name += upper ? char(std::toupper(static_cast<unsigned char>(c))) : c;
        upper = false;
    }
    return name + "Samples";
}

// The sample calls of one declaration file are made in this many sources too, each with an equal
// share of the methods (tests/protocol/client/CMakeLists.txt names them): one source making a
// file's every call took the longest to compile of the tests.
constexpr size_t kSampleParts = 2;

// Parts count from 0 in the code and from 1 in names, so part 0 of "planning" is
// addPlanningSamples1, defined in planning_part1.h.
std::string samplesPartFunction(const EndpointFile &file, size_t part)
{
    return samplesFunction(file) + std::to_string(part + 1);
}

// Writes the shared half of the samples: the EndpointSample type, the template that awaits and
// encodes a result, and endpointSamples(), which calls the functions that samplesPart defines.
std::string samplesHeader(const std::vector<EndpointFile> &files, const EmitOptions &options)
{
    std::ostringstream out;
    out << banner("the endpoint declarations")
        << "// One sample call per method that is not a stream, for the client tests. Each declaration file's\n"
           "// samples are made in sources of their own (\"testing/endpoint_samples/<file>_part<n>.h\"), so\n"
           "// that no one source instantiates every call.\n"
           "#pragma once\n\n#include \"protocol/client/client.h\"\n#include \"" << options.includePrefix
        << "/methods.h\"\n\n#include <functional>\n#include <string>\n#include <utility>\n#include <vector>\n\n"
        << namespaceOpen(options, "::testing")
        << "struct EndpointSample\n{\n    std::string_view endpoint;\n    std::string_view method;\n"
           "    std::string_view resultType;\n"
           "    std::vector<std::pair<std::string, Json>> passed;   // what the caller gave, by key, encoded\n"
           "    std::function<QCoro::Task<Json>(Client &)> call;    // the call with those values, result encoded\n"
           "    std::function<Json()> answer;                        // a result the server may send\n"
           "    std::function<Json(const Json &)> redecode;          // a call body as the server reads it, encoded\n"
           "};\n\n"
           "template<typename M, typename R>\nQCoro::Task<Json> encodedResult(QCoro::Task<R> task)\n{\n"
           "    if constexpr (std::is_void_v<R>) {\n        co_await std::move(task);\n        co_return Json();\n"
           "    } else {\n        co_return M::encodeResult(co_await std::move(task));\n    }\n}\n\n";
    // Every part is declared and called, even one whose share is empty, because samplesPart writes
    // its function regardless.
    for (const EndpointFile &file : files)
        for (size_t part = 0; part < kSampleParts; ++part)
            out << "void " << samplesPartFunction(file, part) << "(std::vector<EndpointSample> &samples);\n";
    out << "\n// Every sample, in the order of the declarations.\n"
           "inline std::vector<EndpointSample> endpointSamples()\n{\n    std::vector<EndpointSample> samples;\n";
    // Part 0 holds the earlier methods of a file, so running through the parts in turn keeps the
    // order of the declarations.
    for (const EndpointFile &file : files)
        for (size_t part = 0; part < kSampleParts; ++part)
            out << "    " << samplesPartFunction(file, part) << "(samples);\n";
    out << "    return samples;\n}\n\n" << namespaceClose(options, "::testing");
    return out.str();
}

std::string samplesPart(const EndpointFile &file, const EndpointTypes &types, const EmitOptions &options,
                        size_t part)
{
    // Counts what the loop below keeps: everything but streams. Custom endpoints count here,
    // unlike in clientSource, so the same file may be divided differently there.
    size_t methods = 0;
    for (const Endpoint &endpoint : file.endpoints)
        for (const Method &method : endpoint.methods)
            methods += method.resultStream ? 0 : 1;
    // The split of clientSource again: three methods give 0 to 1 and 1 to 3.
    const size_t first = methods * part / kSampleParts;
    const size_t end = methods * (part + 1) / kSampleParts;
    size_t position = 0;
    std::ostringstream out;
    out << banner(file.stem + ".endpoints")
        << "// The sample calls of one declaration file. Include it in exactly one source, after declaring\n"
           "// `template<typename T> T sample(int position)`: values that differ by position.\n"
           "#pragma once\n\n#include \"" << options.includePrefix << "/testing/endpoint_samples.h\"\n\n"
        << namespaceOpen(options, "::testing")
        << "void " << samplesPartFunction(file, part) << "(std::vector<EndpointSample> &samples)\n{\n";
    for (const Endpoint &endpoint : file.endpoints) {
        for (const Method &method : endpoint.methods) {
            if (method.resultStream)
                continue;
            // Streams were skipped before this point and take no position, which keeps the
            // numbering in step with the count above.
            if (const size_t at = position++; at < first || at >= end)
                continue;
            // The generated code stands in the testing namespace, so "methods::" is found by
            // lookup in the enclosing one.
            const std::string descriptor = "methods::" + cppName(endpoint.name) + "::" + cppName(method.name);
            // The four empty braces stand for passed, call, answer and redecode, which are
            // assigned below. Each sample has a block of its own, so local names such as a1 can be
            // used again in the next.
            out << "    {\n        EndpointSample s{" << quote(endpoint.name) << ", " << quote(method.name) << ", "
                << quote(declaredResult(method)) << ", {}, {}, {}, {}};\n";
            std::vector<std::string> passed;
            std::vector<std::string> callArguments;
            for (const Parameter *parameter : cppParameters(method)) {
                // The place in the declaration, counted from 1, and not the place in the C++ call.
                // If a named parameter is declared before a plain one, the call receives a2, a1.
                // Starting at 1 leaves 0 for the sample answer. This name hides the method counter
                // inside the loop.
                const size_t position = size_t(parameter - method.parameters.data()) + 1;
                const std::string local = "a" + std::to_string(position);
                out << "        const auto " << local << " = sample<" << types.value(*parameter) << ">("
                    << position << ");\n";
                // Fixed parameters are missing from passed because cppParameters leaves them out:
                // the list shows what the caller gave, while the body that is sent also has the
                // fixed values.
                passed.push_back("{" + quote(parameter->key) + ", encodeArgument(" + local + ")}");
                callArguments.push_back(local);
            }
            out << "        s.passed = {";
            for (size_t i = 0; i < passed.size(); ++i)
                out << (i ? ", " : "") << passed[i];
            // The lambda runs after its block has ended, so it must copy the locals with [=]. The
            // arguments follow in the order of cppParameters, which is that of the generated
            // signature.
            out << "};\n        s.call = [=](Client &client) { return encodedResult<" << descriptor
                << ">(client." << cppName(endpoint.name) << "." << cppName(method.name) << "(";
            for (size_t i = 0; i < callArguments.size(); ++i)
                out << (i ? ", " : "") << callArguments[i];
            out << ")); };\n";
            if (method.result)
                out << "        s.answer = [] { return " << descriptor << "::encodeResult(sample<"
                    << descriptor << "::Result>(0)); };\n";
            else
                out << "        s.answer = [] { return Json(); };\n";
            // A method without parameters never reads args, hence maybe_unused in the generated
            // code.
            out << "        s.redecode = [](const Json &body) {\n            [[maybe_unused]] const auto args = "
                << descriptor << "::decode(body);\n            Json out = Json::object();\n";
            // Writes back all the decoded fields, fixed ones included, so the outcome can be
            // compared with the whole call body and not just with passed.
            for (const Parameter &parameter : method.parameters) {
                if (!parameter.stream)
                    out << "            out[" << quote(parameter.key) << "] = encodeArgument(args."
                        << cppName(parameter.key) << ");\n";
            }
            out << "            return out;\n        };\n        samples.push_back(std::move(s));\n    }\n";
        }
    }
    out << "}\n\n" << namespaceClose(options, "::testing");
    return out.str();
}

} // namespace

// Must run before emitEndpoints, which checks nothing itself and relies on the rules kept here.
// The first breach throws, with the file and line of the endpoint or method.
void checkEndpoints(const std::vector<EndpointFile> &files, const std::vector<SchemaFile> &records)
{
    const SetIndex index = indexOf(records);
    const EndpointTypes types(index);
    // Shared by all files, since an endpoint's name becomes a class and a namespace of the whole
    // set. Method names below need to differ only within their endpoint.
    std::set<std::string> endpointNames;
    for (const EndpointFile &file : files) {
        for (const Endpoint &endpoint : file.endpoints) {
            const std::string at = file.path + ":" + std::to_string(endpoint.line);
            if (!endpointNames.insert(endpoint.name).second)
                throw std::runtime_error(at + ": endpoint '" + endpoint.name + "' declared twice");
            std::set<std::string> methodNames;
            for (const Method &method : endpoint.methods) {
                const std::string where = file.path + ":" + std::to_string(method.line);
                if (!methodNames.insert(method.name).second)
                    throw std::runtime_error(where + ": method '" + method.name + "' declared twice");
                if (kBaseMembers.count(method.name))
                    throw std::runtime_error(where + ": '" + method.name + "' would hide a member of every endpoint");
                if (method.result)
                    checkType(*method.result, index, where);
                // Keys become the fields of Args and the names in the argument list, so a repeated
                // one would give two members of the same name.
                std::set<std::string> keys;
                int streams = 0;
                for (const Parameter &parameter : method.parameters) {
                    if (!keys.insert(parameter.key).second)
                        throw std::runtime_error(where + ": key '" + parameter.key + "' given twice");
                    if (parameter.type)
                        checkType(*parameter.type, index, where);
                    else if (!parameter.fixed)
                        throw std::runtime_error(where + ": '" + parameter.key + "' needs a type");
                    // The generated default is std::nullopt, which needs an optional type. A fixed
                    // value is not the caller's to give, so it cannot be a named argument either.
                    if (parameter.named && (!parameter.optional || parameter.fixed))
                        throw std::runtime_error(where + ": a named parameter is optional and not fixed");
                    if (parameter.stream)
                        ++streams;
                    // fixed() writes null as std::nullopt, and the field in Args can hold that
                    // only as a std::optional.
                    if (parameter.fixed && *parameter.fixed == "null" && !parameter.optional)
                        throw std::runtime_error(where + ": '" + parameter.key + "' is null, so optional");
                    // Found here, a misspelt value is reported against the declaration; otherwise
                    // it would surface as an unknown enumerator when the generated code is
                    // compiled.
                    if (parameter.fixed && parameter.type && types.isEnum(*parameter.type)) {
                        const auto &values = index.enums.at(parameter.type->name)->values;
                        if (std::find(values.begin(), values.end(), *parameter.fixed) == values.end())
                            throw std::runtime_error(where + ": '" + *parameter.fixed + "' is no "
                                                     + parameter.type->name);
                    }
                }
                // The first test catches a stream method with no input stream or with several, and
                // a plain method with one. A plain method with two passes it, since both sides are
                // false, and is caught by the second.
                if (method.resultStream != (streams == 1) || streams > 1)
                    throw std::runtime_error(where + ": a stream method takes exactly one input stream");
            }
        }
    }
}

void emitEndpoints(const std::vector<EndpointFile> &files, const std::vector<SchemaFile> &records,
                   const EmitOptions &options)
{
    const SetIndex index = indexOf(records);
    const EndpointTypes types(index);
    // Generated includes start with includePrefix, so the files must lie in a folder of that name
    // below outputDir, which is on the include path.
    const std::filesystem::path root = std::filesystem::path(options.outputDir) / options.includePrefix;
    for (const EndpointFile &file : files) {
        writeIfChanged(root / "endpoints" / (file.stem + ".h"), clientHeader(file, types, options));
        // A source is written for every part, even an empty one, because the build lists these
        // names by file and part and expects them all.
        for (size_t part = 0; part < kClientSourceParts; ++part)
            writeIfChanged(root / "endpoints" / (file.stem + "_part" + std::to_string(part + 1) + ".cpp"),
                           clientSource(file, types, options, part));
        writeIfChanged(root / "methods" / (file.stem + ".h"), methodsHeader(file, types, options));
        writeIfChanged(root / "methods" / (file.stem + ".cpp"), methodsSource(file, types, options));
    }
    writeIfChanged(root / "endpoints.h", umbrellaHeaders(files, options, true));
    writeIfChanged(root / "methods.h", umbrellaHeaders(files, options, false));
    writeIfChanged(root / "methods_table.cpp", tableSource(files, options));
    writeIfChanged(root / "testing" / "endpoint_samples.h", samplesHeader(files, options));
    for (const EndpointFile &file : files)
        for (size_t part = 0; part < kSampleParts; ++part)
            writeIfChanged(root / "testing" / "endpoint_samples" / (file.stem + "_part" + std::to_string(part + 1) + ".h"),
                           samplesPart(file, types, options, part));
}

} // namespace protogen
