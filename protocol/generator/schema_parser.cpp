// protocol/generator/schema_parser.cpp: reads one .schema file.
//
//   module NAME prefix "PREFIX." rank N (first, optional: every record of the file is the module's;
//                                        the registry asks modules in rank order)
//   bare                                 (first, optional: the file's records carry no class name)
//   enum Name                            # comment
//     valueA valueB valueC               (one or more indented lines of value names)
//   union Name                           # comment: an enumeration whose values each carry a record
//     valueA  RecordA                    (one indented line per value, in order)
//   record Name [text "Form {field}"] [stub] [exception] [value]   # comment
//     field  type[?] [= default]         # comment
//
// Types: string int double bool uuid timestamp bytes map pair list<T> set<string>, or a record or
// enumeration name. "?" makes a field optional, "= default" makes it defaulted; "? = null" makes
// it optional but written as null when unset.
#include "cursor.h"
#include "schema.h"

#include <cctype>
#include <fstream>
#include <sstream>
#include <set>
#include <stdexcept>
#include <cstdlib>

namespace protogen {

SchemaFile parseSchemaFile(const std::string &path)
{
    std::ifstream file(path);
    if (!file)
        throw std::runtime_error("cannot open " + path);
    SchemaFile schema{path, stemOf(path), {}, {}, {}};
    Record *record = nullptr;
    Enumeration *enumeration = nullptr;
    bool isUnion = false;            // the enumeration being read is a union
    std::string line;
    int number = 0;
    while (std::getline(file, line)) {
        ++number;
        Cursor in{line};
        if (in.atEnd())
            continue;
        const bool indented = std::isspace(static_cast<unsigned char>(line[0]));
        if (!indented) {
            record = nullptr;
            enumeration = nullptr;
            const std::string keyword = in.word();
            if (keyword == "module") {
                Module module{in.word(), {}};
                if (in.word() != "prefix")
                    fail(path, number, "expected: module NAME prefix \"PREFIX.\"");
                module.prefix = in.quoted();
                if (in.word() != "rank")
                    fail(path, number, "expected: module NAME prefix \"PREFIX.\" rank N");
                module.rank = std::atoi(in.word().c_str());
                if (module.name.empty() || module.prefix.empty() || module.prefix.back() != '.')
                    fail(path, number, "a module needs a name and a prefix ending in '.'");
                schema.module = module;
            } else if (keyword == "bare") {
                if (!schema.records.empty())
                    fail(path, number, "bare stands before the records");
                schema.bare = true;
            } else if (keyword == "enum" || keyword == "union") {
                enumeration = &schema.enums.emplace_back();
                enumeration->name = in.word();
                enumeration->line = number;
                enumeration->comment = in.comment();
                isUnion = keyword == "union";
            } else if (keyword == "record") {
                record = &schema.records.emplace_back();
                record->name = in.word();
                record->module = schema.module ? schema.module->name : "";
                record->bare = schema.bare;
                record->line = number;
                while (!in.atEnd()) {
                    const std::string option = in.word();
                    if (option == "text")
                        record->textForm = in.quoted();
                    else if (option == "stub")
                        record->stub = true;
                    else if (option == "exception")
                        record->exception = true;
                    else if (option == "value")
                        record->value = true;
                    else
                        fail(path, number, "unknown record option '" + option + "'");
                }
                record->comment = in.comment();
            } else {
                fail(path, number, "expected module, enum or record, got '" + keyword + "'");
            }
            continue;
        }
        if (enumeration && isUnion) {
            enumeration->values.push_back(in.word());
            enumeration->carried.push_back(in.word());
            if (enumeration->carried.back().empty() || !in.atEnd())
                fail(path, number, "a union line is one value and the record it carries");
            continue;
        }
        if (enumeration) {
            while (!in.atEnd())
                enumeration->values.push_back(in.word());
            continue;
        }
        if (!record)
            fail(path, number, "an indented line outside a record or enum");
        Field field;
        field.line = number;
        field.name = in.word();
        field.type = parseType(in, path, number);
        field.presence = in.take('?') ? Presence::Optional : Presence::Required;
        if (field.presence == Presence::Optional) {
            const size_t before = in.pos;
            if (in.word() == "tolerant")
                field.tolerant = true;
            else
                in.pos = before;
        }
        if (field.presence == Presence::Optional && in.take('=')) {
            if (in.word() != "null")
                fail(path, number, "an optional field has no default but null");
            field.writesNull = true;
        } else if (in.take('=')) {
            in.skipSpace();
            if (in.pos < line.size() && line[in.pos] == '"') {
                field.defaultValue = "\"" + in.quoted() + "\"";
            } else if (in.take('[')) {
                if (!in.take(']'))
                    fail(path, number, "only the empty list [] is a list default");
                field.defaultValue = "[]";
            } else {
                field.defaultValue = in.word();
            }
            if (field.defaultValue->empty())
                fail(path, number, "expected a default value");
            field.presence = Presence::Defaulted;
        }
        field.comment = in.comment();
        if (!in.atEnd())
            fail(path, number, "unexpected text after the field");
        record->fields.push_back(std::move(field));
    }
    return schema;
}

void dropShadowedStubs(std::vector<SchemaFile> &files)
{
    std::set<std::string> real;
    for (const SchemaFile &file : files) {
        for (const Record &record : file.records) {
            if (!record.stub)
                real.insert(record.name);
        }
    }
    std::set<std::string> placeholders;   // the first placeholder of a name stands, later ones go
    for (SchemaFile &file : files) {
        std::erase_if(file.records, [&](const Record &record) {
            return record.stub && (real.count(record.name) || !placeholders.insert(record.name).second);
        });
    }
}

} // namespace protogen
