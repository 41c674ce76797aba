// protocol/generator/schema.h: the model of a set of record schemas, as the parser reads it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace protogen {

enum class Presence { Required, Optional, Defaulted };

struct TypeRef
{
    std::string name;                 // "string", "int", ..., "list", "map", "pair", or a record/enum name
    std::vector<TypeRef> arguments;   // the element type of a list or set
};

struct Field
{
    std::string name;                 // the JSON key
    TypeRef type;
    Presence presence = Presence::Required;
    std::optional<std::string> defaultValue;   // as written: random, now, true, 12, "text", an enum value, []
    bool writesNull = false;          // optional, "= null": written as null when unset, not left out
    bool tolerant = false;            // optional enumeration, "tolerant": a name this build lacks reads as unset
    std::string comment;
    int line = 0;
};

struct Record
{
    std::string name;
    std::vector<Field> fields;
    std::optional<std::string> textForm;   // a template like "Name(feature: {feature})" replacing the JSON text
    std::string comment;
    std::string module;                    // empty for the protocol's own records
    bool stub = false;                     // a placeholder type: no entry in the class-name table
    bool exception = false;                // the server sends it instead of a result, as an error
    bool value = false;                    // compared and hashed by its fields (records have no equality otherwise)
    bool bare = false;                     // its JSON carries no class name: a file of our own, not the wire
    int line = 0;
};

struct Enumeration
{
    std::string name;
    std::vector<std::string> values;
    std::vector<std::string> carried;      // a union: the record each value carries, in value order
    std::string comment;
    int line = 0;
};

struct Module
{
    std::string name;
    std::string prefix;
    int rank = 0;                          // the order in which the registry asks the modules
};

struct SchemaFile
{
    std::string path;
    std::string stem;                      // the family: "project" for project.schema
    std::optional<Module> module;
    std::vector<Enumeration> enums;
    std::vector<Record> records;
    bool bare = false;                     // every record of the file is bare
};

SchemaFile parseSchemaFile(const std::string &path);

// A placeholder gives way to a real declaration of the same name anywhere in the set.
void dropShadowedStubs(std::vector<SchemaFile> &files);

} // namespace protogen
