// protocol/generator/support.h: what the record and the endpoint emitters share: names, the
// index of a schema set, C++ spellings of schema types, and writing output files.
#pragma once

#include "schema.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace protogen {

// A C++ keyword or macro gets a trailing "_"; every other name stands as it is.
std::string cppName(const std::string &name);
// A C++ string literal of the text.
std::string quote(const std::string &text);
// A text template split into literal pieces (even places) and the names in braces (odd places).
std::vector<std::string> textFormParts(const std::string &form);

struct SetIndex
{
    std::map<std::string, const Record *> records;
    std::map<std::string, const Enumeration *> enums;
    std::map<std::string, std::string> modulePrefixes;
    std::vector<Module> modules;            // in rank order
};

SetIndex indexOf(const std::vector<SchemaFile> &files);

class Types
{
public:
    explicit Types(const SetIndex &index) : m_index(index) {}

    bool isRecord(const TypeRef &type) const { return m_index.records.count(type.name) > 0; }
    bool isEnum(const TypeRef &type) const { return m_index.enums.count(type.name) > 0; }
    bool isList(const TypeRef &type) const { return type.name == "list" || type.name == "set"; }

    // The value type: what a patch holds and what a list holds as element.
    std::string valueType(const TypeRef &type) const
    {
        if (isList(type)) {
            const TypeRef &element = type.arguments.at(0);
            return (isRecord(element) ? "RecordList<" : "std::vector<") + valueType(element) + ">";
        }
        static const std::map<std::string, std::string> scalars{
            {"string", "QString"}, {"int", "qint64"}, {"double", "double"}, {"bool", "bool"}, {"uuid", "Uuid"},
            {"timestamp", "Timestamp"}, {"bytes", "QByteArray"}, {"map", "StringMap"}, {"pair", "IntPair"}};
        const auto scalar = scalars.find(type.name);
        return scalar != scalars.end() ? scalar->second : type.name;
    }

    // The member type: nested records live behind Indirect, unset values in std::optional.
    std::string memberType(const Field &field) const
    {
        if (isRecord(field.type))
            return "Indirect<" + field.type.name + ">";
        if (field.presence == Presence::Optional)
            return "std::optional<" + valueType(field.type) + ">";
        return valueType(field.type);
    }

    std::string defaultExpression(const Field &field) const
    {
        const std::string &value = *field.defaultValue;
        if (value == "random")
            return "Uuid::random()";
        if (value == "now")
            return "Timestamp::now()";
        if (value == "[]")
            return valueType(field.type) + "{}";
        if (value.front() == '"')
            return "QStringLiteral(" + value + ")";
        if (isEnum(field.type))
            return field.type.name + "::" + cppName(value);
        if (field.type.name == "double" && value.find_first_of(".eE") == std::string::npos)
            return value + ".0";
        if (field.type.name == "int")
            return "qint64(" + value + ")";
        return value;
    }

    std::string memberInitializer(const Field &field) const
    {
        if (field.presence == Presence::Defaulted)
            return " = " + defaultExpression(field);
        if (field.presence == Presence::Required && !isRecord(field.type)) {
            if (field.type.name == "bool")
                return " = false";
            if (field.type.name == "int")
                return " = 0";
            if (field.type.name == "double")
                return " = 0.0";
            if (isEnum(field.type))
                return " = " + field.type.name + "{}";   // the first value, never an indeterminate one
        }
        return {};
    }

private:
    const SetIndex &m_index;
};

// Throws std::runtime_error naming `where` when the type is not known to the set.
void checkType(const TypeRef &type, const SetIndex &index, const std::string &where);

// Leaves a file whose text did not change untouched, so a schema edit rebuilds only what it changed.
void writeIfChanged(const std::filesystem::path &path, const std::string &text);
std::string banner(const std::string &source);

} // namespace protogen
