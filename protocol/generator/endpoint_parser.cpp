// protocol/generator/endpoint_parser.cpp: reads one .endpoints file.
//
//   # comment lines                    (describe the endpoint that follows)
//   endpoint NAME [custom]             (custom: the client class is written by hand)
//     method(PARAM, PARAM...) [-> [stream] TYPE[?]]
//
// A parameter is `key type[?]`, `key type? named`, `key type = LITERAL` (a value the method puts
// in itself), `key = LITERAL` (the type follows from the literal; `null` has none) or
// `stream key type` (the caller's outgoing stream). A method may wrap over several lines.
#include "cursor.h"
#include "endpoint_schema.h"

#include <fstream>

namespace protogen {
namespace {

bool isLiteralStart(char c)
{
    return c == '"' || c == '-' || std::isalnum(static_cast<unsigned char>(c));
}

std::string literal(Cursor &in, const std::string &path, int line)
{
    in.skipSpace();
    if (in.pos >= in.text.size() || !isLiteralStart(in.text[in.pos]))
        fail(path, line, "expected a value after '='");
    if (in.text[in.pos] == '"')
        return "\"" + in.quoted() + "\"";
    return in.word();
}

// The type a literal names when the declaration gives none; null has none.
std::optional<TypeRef> typeOfLiteral(const std::string &value)
{
    if (value.front() == '"')
        return TypeRef{"string", {}};
    if (value == "true" || value == "false")
        return TypeRef{"bool", {}};
    if (value == "null")
        return std::nullopt;
    return TypeRef{"int", {}};
}

Parameter parseParameter(Cursor &in, const std::string &path, int line)
{
    Parameter parameter;
    parameter.line = line;
    parameter.key = in.word();
    if (parameter.key == "stream") {
        parameter.stream = true;
        parameter.key = in.word();
    }
    if (parameter.key.empty())
        fail(path, line, "expected a parameter name");
    if (in.take('=')) {
        parameter.fixed = literal(in, path, line);
        parameter.type = typeOfLiteral(*parameter.fixed);
        parameter.optional = *parameter.fixed == "null";
        return parameter;
    }
    parameter.type = parseType(in, path, line);
    parameter.optional = in.take('?');
    const size_t mark = in.pos;
    if (in.word() == "named")
        parameter.named = true;
    else
        in.pos = mark;
    if (in.take('='))
        parameter.fixed = literal(in, path, line);
    return parameter;
}

Method parseMethod(const std::string &text, const std::string &path, int line)
{
    Cursor in{text};
    Method method;
    method.line = line;
    method.name = in.word();
    if (method.name.empty() || !in.take('('))
        fail(path, line, "expected: method(parameters) [-> type]");
    if (!in.take(')')) {
        do {
            method.parameters.push_back(parseParameter(in, path, line));
        } while (in.take(','));
        if (!in.take(')'))
            fail(path, line, "expected ',' or ')'");
    }
    if (in.take('-')) {
        if (!in.take('>'))
            fail(path, line, "expected '->'");
        const size_t mark = in.pos;
        if (in.word() == "stream")
            method.resultStream = true;
        else
            in.pos = mark;
        method.result = parseType(in, path, line);
        method.resultOptional = in.take('?');
    }
    if (!in.atEnd())
        fail(path, line, "unexpected text after the method");
    return method;
}

int depthChange(const std::string &text)
{
    int depth = 0;
    for (const char c : text.substr(0, text.find('#')))
        depth += c == '(' ? 1 : c == ')' ? -1 : 0;
    return depth;
}

} // namespace

EndpointFile parseEndpointFile(const std::string &path)
{
    std::ifstream file(path);
    if (!file)
        throw std::runtime_error("cannot open " + path);
    EndpointFile declarations{path, stemOf(path), {}};
    Endpoint *endpoint = nullptr;
    std::string comment;
    std::string line;
    int number = 0;
    while (std::getline(file, line)) {
        ++number;
        if (isDescriptionLine(line, comment))
            continue;
        Cursor in{line};
        if (!std::isspace(static_cast<unsigned char>(line[0]))) {
            if (in.word() != "endpoint")
                fail(path, number, "expected: endpoint NAME [custom]");
            endpoint = &declarations.endpoints.emplace_back();
            endpoint->name = in.word();
            endpoint->line = number;
            endpoint->comment = comment;
            comment.clear();
            const size_t mark = in.pos;
            if (in.word() == "custom")
                endpoint->custom = true;
            else
                in.pos = mark;
            if (endpoint->name.empty() || !in.atEnd())
                fail(path, number, "expected: endpoint NAME [custom]");
            continue;
        }
        if (!endpoint)
            fail(path, number, "a method outside an endpoint");
        const int first = number;
        std::string text = line;
        int depth = depthChange(line);
        while (depth > 0 && std::getline(file, line)) {
            ++number;
            text += ' ' + line;
            depth += depthChange(line);
        }
        endpoint->methods.push_back(parseMethod(text, path, first));
    }
    return declarations;
}

} // namespace protogen
