// protocol/generator/emitter.cpp: the C++ of records and enumerations.
#include "emitter.h"
#include "support.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

namespace protogen {
namespace {

// Turns parsed schema files into C++ source text: enumerations, records with their readers and
// writers, and the class tables of a set. checkSchemaSet has to run first, as the text builders
// rely on its rules; emitSchemaSet then makes one index and passes it to builders that each return
// a whole file as a string. One builder's output refers to another's, so names such as decodeX,
// textX and XPatch, and the choice of records that are skipped, must stay in step between
// familyHeader, familySource and tableSource.
std::string camelCase(const std::string &snake)
{
    std::string out;
    bool upper = false;
    for (char c : snake) {
        // An underscore is dropped and raises the next letter: "core_api" gives "coreApi". A
        // leading one raises the first letter, so tableSource adds one to get "CoreApi".
        if (c == '_') {
            upper = true;
            continue;
        }
        out += upper ? char(std::toupper(static_cast<unsigned char>(c))) : c;
        upper = false;
    }
    return out;
}


// Call only for a field that has a default. Each branch holds the forms its type accepts, and
// where, given as "path:line", opens the message.
void checkDefault(const Field &field, const SetIndex &index, const std::string &where)
{
    const std::string &value = *field.defaultValue;
    const std::string &type = field.type.name;
    auto fail = [&] { throw std::runtime_error(where + ": default '" + value + "' does not fit " + type); };
    // Refused because readExpression has no defaulted form for a nested record.
    if (index.records.count(type))
        throw std::runtime_error(where + ": a nested record cannot have a default");
    if (const auto enumeration = index.enums.find(type); enumeration != index.enums.end()) {
        const auto &values = enumeration->second->values;
        if (std::find(values.begin(), values.end(), value) == values.end())
            fail();
    } else if (type == "uuid") {
        if (value != "random")
            fail();
    } else if (type == "timestamp") {
        if (value != "now")
            fail();
    } else if (type == "bool") {
        if (value != "true" && value != "false")
            fail();
    } else if (type == "string") {
        // The opening quote is still part of the stored default, which tells a text from a bare
        // word such as true.
        if (value.front() != '"')
            fail();
    } else if (type == "int" || type == "double") {
        // The conversions stop quietly at the first character they cannot use, so used tells how
        // far they got: "12abc" gives 12 with 2 of 5 characters used, and "1.5" as an int uses 1
        // of 3. Text that starts with no number, or a number out of range, throws and is caught.
        size_t used = 0;
        try {
            type == "int" ? (void)std::stoll(value, &used) : (void)std::stod(value, &used);
        } catch (const std::exception &) {
            fail();
        }
        if (used != value.size())
            fail();
    } else if (type == "list" || type == "set") {
        if (value != "[]")
            fail();
    } else {
        fail();
    }
}

// ---- writing files ----


std::string namespaceOpen(const EmitOptions &options) { return "namespace " + options.cppNamespace + " {\n\n"; }
std::string namespaceClose(const EmitOptions &options) { return "} // namespace " + options.cppNamespace + "\n"; }

// For an enum Color with red and green this writes the enum class, the table kColorNames with
// "red" and "green", and the overloads that make it a ProtocolEnum. The whole set shares one
// header, so any record file can use any enumeration.
std::string enumsHeader(const std::vector<SchemaFile> &files, const EmitOptions &options)
{
    const std::string support = options.supportPrefix();
    const bool unions = std::any_of(files.begin(), files.end(), [](const SchemaFile &file) {
        return std::any_of(file.enums.begin(), file.enums.end(), [](const Enumeration &e) { return !e.carried.empty(); });
    });
    std::ostringstream out;
    out << banner("the " + options.setName + " schemas") << "#pragma once\n\n";
    if (unions)   // the records a union's values carry
        out << "#include \"" << options.includePrefix << "/" << options.setName << "_fwd.h\"\n";
    out << "#include \"protocol/codec.h\"\n\n#include <array>\n#include <span>\n#include <string_view>\n\n"
        << namespaceOpen(options);
    for (const SchemaFile &file : files) {
        for (const Enumeration &enumeration : file.enums) {
            const std::string &name = enumeration.name;
            if (!enumeration.comment.empty())
                out << "// " << enumeration.comment << "\n";
            out << "enum class " << name << " {";
            for (size_t i = 0; i < enumeration.values.size(); ++i)
                out << (i ? ", " : " ") << cppName(enumeration.values[i]);
            out << " };\n";
            // The names keep the order of the enumerators, because Codec turns a name's index into
            // the value and back. Enumerators go through cppName, but the table keeps the schema's
            // spelling, since that is what travels.
            out << "inline constexpr std::array<std::string_view, " << enumeration.values.size() << "> k" << name
                << "Names{";
            for (size_t i = 0; i < enumeration.values.size(); ++i)
                out << (i ? ", " : "") << quote(enumeration.values[i]);
            out << "};\n";
            out << "constexpr std::span<const std::string_view> protocolEnumNames(" << name << ") { return k" << name
                << "Names; }\n";
            out << "constexpr std::string_view protocolClassName(" << name << ") { return " << quote(name) << "; }\n";
            out << "inline QString toString(" << name << " value) { return " << support << "enumText(value); }\n";
            // carried[i] belongs to values[i], so the two lists must run in parallel. If a value
            // of Kind carries Note, its KindRecord specialisation has Note as its type, and
            // KindRecordOf reads it back. A forward declaration of Note is enough for that.
            if (!enumeration.carried.empty()) {
                out << "// The record each value of " << name << " carries.\n"
                    << "template<" << name << "> struct " << name << "Record;\n";
                for (size_t i = 0; i < enumeration.values.size(); ++i)
                    out << "template<> struct " << name << "Record<" << name << "::" << cppName(enumeration.values[i])
                        << "> { using type = " << enumeration.carried[i] << "; };\n";
                out << "template<" << name << " value> using " << name << "RecordOf = typename " << name
                    << "Record<value>::type;\n";
            }
            out << "\n";
        }
    }
    out << namespaceClose(options);
    return out.str();
}

// Declares every record of the set, whichever file holds it, so a header can name records of other
// files before their definitions are seen.
std::string forwardHeader(const std::vector<SchemaFile> &files, const EmitOptions &options)
{
    std::ostringstream out;
    out << banner("the " + options.setName + " schemas") << "#pragma once\n\n" << namespaceOpen(options);
    for (const SchemaFile &file : files) {
        for (const Record &record : file.records)
            out << "struct " << record.name << ";\n";
    }
    out << "\n" << namespaceClose(options);
    return out.str();
}

std::string familyHeader(const SchemaFile &file, const Types &types, const SetIndex &index,
                         const EmitOptions &options)
{
    const std::string &support = types.support();
    std::ostringstream out;
    out << banner(file.stem + ".schema") << "#pragma once\n\n"
        << "#include \"" << options.includePrefix << "/" << options.setName << "_enums.h\"\n"
        << "#include \"" << options.includePrefix << "/" << options.setName << "_fwd.h\"\n"
        << "#include \"protocol/codec.h\"\n#include \"protocol/values/patch.h\"\n\n"
        << "#include <optional>\n#include <string_view>\n#include <vector>\n\n"
        << namespaceOpen(options);
    // The patch comes before its record because copyWith has one as a default argument, which
    // needs the complete type. Its members carry the same names as the record's, as copyWith pairs
    // them by name.
    for (const Record &record : file.records) {
        out << "struct " << record.name << "Patch\n{\n";
        for (const Field &field : record.fields)
            out << "    " << support << "Patch<" << types.valueType(field.type) << "> " << cppName(field.name) << ";\n";
        out << "};\n\n";
        if (record.bare) {
            // For code that reads the JSON form itself, where the record may not decode; a pointer
            // to a member names a field of this record and no other.
            out << "struct " << record.name << "Keys\n{\n";
            for (const Field &field : record.fields)
                out << "    std::string_view " << cppName(field.name) << " = " << quote(field.name) << ";\n";
            out << "};\n\n";
        }
        if (!record.comment.empty())
            out << "// " << record.comment << "\n";
        // The lookup throws if a record names a module that the index does not have. A record
        // outside any module gets an empty prefix.
        const std::string prefix = record.module.empty() ? "" : index.modulePrefixes.at(record.module);
        out << "struct " << record.name << "\n{\n"
            << "    static constexpr std::string_view kClassName = " << quote(record.name) << ";\n"
            << "    static constexpr std::string_view kModulePrefix = " << quote(prefix) << ";\n";
        // Other records do not get the member at all, not even as false, so code has to test for
        // its presence.
        if (record.exception)
            out << "    static constexpr bool kIsServerException = true;\n";
        out << "\n";
        // Members follow the order of record.fields. familySource builds the record with
        // designated initializers, which C++ accepts only in declaration order, so both must walk
        // the same list.
        for (const Field &field : record.fields) {
            out << "    " << types.memberType(field) << " " << cppName(field.name) << types.memberInitializer(field)
                << ";";
            if (!field.comment.empty())
                out << "   // " << field.comment;
            out << "\n";
        }
        if (!record.fields.empty())
            out << "\n";
        if (record.bare)
            out << "    using Keys = " << record.name << "Keys;\n    static constexpr Keys kKeys{};\n\n";
        out << "    static " << record.name << " fromJson(const " << support << "Json &json);\n"
            << "    [[nodiscard]] " << support << "Json toJson() const;\n"
            << "    [[nodiscard]] " << record.name << " copyWith(const " << record.name << "Patch &patch = {}) const;\n"
            << "    [[nodiscard]] QString toString() const;\n";
        // Comparison and hash cover the same members, so equal records hash alike. hashValue has
        // no overload for lists or records, which is why checkSchemaSet keeps them out of a value
        // record.
        if (record.value) {
            out << "\n    friend bool operator==(const " << record.name << " &, const " << record.name << " &) = default;\n"
                << "    friend size_t qHash(const " << record.name << " &record, size_t seed = 0)\n    {\n"
                << "        return " << support << "hashFields(seed";
            for (const Field &field : record.fields)
                out << ", record." << cppName(field.name);
            out << ");\n    }\n";
        }
        out << "};\n\n";
    }
    out << namespaceClose(options) << "\n";
    // Each record's source instantiates its holders (see familySource): other sources call those
    // instead of instantiating the whole graph of nested records again.
    for (const Record &record : file.records) {
        // Written after the namespace is closed: an explicit instantiation has to stand in a
        // namespace that encloses the template, so both template and type get their full names.
        const std::string type = options.cppNamespace + "::" + record.name;
        out << "extern template class brevadine::protocol::Indirect<" << type << ">;\n"
            << "extern template class brevadine::protocol::RecordList<" << type << ">;\n";
    }
    out << "\n// Nested records must be complete wherever a record is copied or destroyed.\n"
        << "#include \"" << options.includePrefix << "/" << options.setName << ".h\"\n";
    return out.str();
}

// Gives the right-hand side of one initializer in fromJson. An optional field owner of record type
// User becomes in.optionalRecord<User>("owner").
std::string readExpression(const Field &field, const Types &types)
{
    const std::string key = quote(field.name);
    // Records are settled first, so neither tolerant nor a default plays a part for them.
    if (types.isRecord(field.type)) {
        return (field.presence == Presence::Optional ? "in.optionalRecord<" : "in.requiredRecord<") + field.type.name
            + ">(" + key + ")";
    }
    const std::string type = types.valueType(field.type);
    switch (field.presence) {
    case Presence::Required: return "in.required<" + type + ">(" + key + ")";
    case Presence::Optional: return (field.tolerant ? "in.tolerant<" : "in.optional<") + type + ">(" + key + ")";
    case Presence::Defaulted:
        // The default travels as a lambda, so it is evaluated when defaulted calls it and not
        // while the arguments are built.
        return "in.defaulted<" + type + ">(" + key + ", [] { return " + types.defaultExpression(field) + "; })";
    }
    return {};
}

std::string familySource(const SchemaFile &file, const Types &types, const EmitOptions &options)
{
    const std::string &support = types.support();
    std::ostringstream out;
    out << banner(file.stem + ".schema")
        << "#include \"" << options.includePrefix << "/definitions/" << file.stem << ".h\"\n\n"
        << "#include \"protocol/record_support.h\"\n#include \"protocol/values/indirect_impl.h\"\n\n"
        << namespaceOpen(options);
    for (const Record &record : file.records) {
        const std::string &name = record.name;
        out << name << " " << name << "::fromJson(const " << support << "Json &json)\n{\n"
            << "    " << support << "FieldReader in(json, kClassName);\n";
        if (record.fields.empty()) {
            out << "    return " << name << "{};\n";
        } else {
            // Initializers in braces run in order, so with several bad fields the first in schema
            // order is the one that throws.
            out << "    return " << name << "{\n";
            for (const Field &field : record.fields)
                out << "        ." << cppName(field.name) << " = " << readExpression(field, types) << ",\n";
            out << "    };\n";
        }
        out << "}\n\n";

        out << support << "Json " << name << "::toJson() const\n{\n"
            << "    " << support << "FieldWriter out(";
        // A bare record hands over only its field count; any other also passes its module prefix
        // and class name. The count equals the number of write calls that follow, one for each
        // field.
        if (record.bare)
            out << record.fields.size() << ");\n";
        else
            out << "kModulePrefix, kClassName, " << record.fields.size() << ");\n";
        for (const Field &field : record.fields) {
            const std::string member = cppName(field.name);
            // The first match wins. A field that writes null uses writeNullable even when it is
            // optional, and an optional record uses writeOptional, so writeRecord is left for
            // records that are neither.
            const char *call = field.writesNull                     ? "writeNullable"
                : field.presence == Presence::Optional              ? "writeOptional"
                : types.isRecord(field.type)                        ? "writeRecord"
                                                                    : "write";
            out << "    out." << call << "(" << quote(field.name) << ", " << member << ");\n";
        }
        out << "    return out.take();\n}\n\n";

        // The result starts as a full copy, and each member is then handed to a patch function
        // with the patch member of the same name. The record itself is const here and stays as it
        // was.
        out << name << " " << name << "::copyWith(const " << name << "Patch &patch) const\n{\n"
            << "    " << name << " copy = *this;\n";
        for (const Field &field : record.fields) {
            const std::string member = cppName(field.name);
            out << "    " << support << (field.presence == Presence::Optional ? "applyOptionalPatch" : "applyPatch") << "(copy."
                << member << ", patch." << member << ");\n";
        }
        // Without fields nothing uses the parameter, and the cast keeps the compiler from warning
        // about it.
        if (record.fields.empty())
            out << "    (void)patch;\n";
        out << "    return copy;\n}\n\n";

        out << "QString " << name << "::toString() const\n{\n";
        if (record.textForm) {
            // Even positions hold literal text and odd ones field names. The parts "Note(",
            // "title" and ")" give a literal, a valueText call on title and a second literal,
            // joined with plus signs.
            const std::vector<std::string> parts = textFormParts(*record.textForm);
            out << "    return QStringLiteral(" << quote(parts[0]) << ")";
            for (size_t i = 1; i + 1 < parts.size(); i += 2) {
                out << " + " << support << "valueText(" << cppName(parts[i]) << ")";
                // An empty text adds nothing, so it is left out here, while parts[0] is written
                // even when empty to give the expression a string to begin with.
                if (!parts[i + 1].empty())
                    out << " + QStringLiteral(" << quote(parts[i + 1]) << ")";
            }
            out << ";\n";
        } else {
            out << "    return " << support << "recordText(toJson());\n";
        }
        out << "}\n\n";
    }
    // The class-name table's readers of this file's classes: the set's table source only points at
    // them, rather than instantiating every class's reader and copies itself.
    out << "namespace classes {\n\n";
    // tableSource skips stubs as well. It points at a function for each class it lists, so a class
    // skipped here but listed there would fail to link.
    for (const Record &record : file.records) {
        if (record.stub)
            continue;
        // Decoding goes through the current Protocol, not straight to fromJson. The text function
        // casts to a reference, so the record is not copied, and std::any_cast throws if the value
        // holds another type.
        out << "std::any decode" << record.name << "(const " << support << "Json &data)\n{\n"
            << "    return std::any(" << support << "Protocol::current().deserialize<" << record.name << ">(data));\n}\n\n"
            << "QString text" << record.name << "(const std::any &value)\n{\n"
            << "    return std::any_cast<const " << record.name << " &>(value).toString();\n}\n\n";
    }
    // Enumerations get a decoder but no text function; their table rows hold nullptr in that
    // place.
    for (const Enumeration &enumeration : file.enums) {
        out << "std::any decode" << enumeration.name << "(const " << support << "Json &data)\n{\n"
            << "    return std::any(" << support << "Protocol::current().deserialize<" << enumeration.name
            << ">(data));\n}\n\n";
    }
    out << "} // namespace classes\n\n";
    out << namespaceClose(options) << "\n";
    // Nested records are copied and destroyed here, once, rather than inline in every user.
    for (const Record &record : file.records) {
        // Stubs are included here, unlike above, because familyHeader writes an extern declaration
        // for every record and each needs its definition.
        const std::string type = options.cppNamespace + "::" + record.name;
        out << "template class brevadine::protocol::Indirect<" << type << ">;\n"
            << "template class brevadine::protocol::RecordList<" << type << ">;\n";
    }
    return out.str();
}

std::string umbrellaHeader(const std::vector<SchemaFile> &files, const EmitOptions &options)
{
    const std::string support = options.supportPrefix();
    std::ostringstream out;
    out << banner("the " + options.setName + " schemas") << "#pragma once\n\n";
    for (const SchemaFile &file : files)
        out << "#include \"" << options.includePrefix << "/definitions/" << file.stem << ".h\"\n";
    out << "\n#include \"protocol/registry.h\"\n\n" << namespaceOpen(options);
    // A set named core_api gets coreApiClassTable and coreApiModules. tableSource forms the names
    // of the definitions in the same way, and the two must match.
    out << support << "ClassTable " << camelCase(options.setName) << "ClassTable();\n";
    out << "// The authentication modules of this set, in the order the registry asks them.\n";
    out << "std::vector<" << support << "ModuleRegistry> " << camelCase(options.setName) << "Modules();\n";
    out << "\n" << namespaceClose(options);
    return out.str();
}

std::string tableSource(const std::vector<SchemaFile> &files, const SetIndex &index, const EmitOptions &options)
{
    // The default row describes an enumeration: no text function and no exception.
    struct Row { bool record = false; bool exception = false; };
    // module name -> (class name -> row); the protocol's own names under "".
    std::map<std::string, std::map<std::string, Row>> tables;
    // kOwnClasses must exist even when every class belongs to a module, as the class table
    // function returns it.
    tables[""];
    for (const Module &module : index.modules)
        tables[module.name];   // a module may have no records of its own yet
    for (const SchemaFile &file : files) {
        const std::string module = file.module ? file.module->name : "";
        for (const Record &record : file.records) {
            if (!record.stub)
                tables[module][record.name] = Row{true, record.exception};
        }
        for (const Enumeration &enumeration : file.enums)
            tables[module][enumeration.name] = Row{};
    }
    const std::string support = options.supportPrefix();
    std::ostringstream out;
    out << banner("the " + options.setName + " schemas")
        << "#include \"" << options.includePrefix << "/" << options.setName << ".h\"\n\n#include <array>\n\n"
        << namespaceOpen(options) << "namespace classes {\n\n"
        << "// Each in its file's source.\n";
    for (const auto &[module, names] : tables) {
        for (const auto &[name, row] : names) {
            out << "std::any decode" << name << "(const " << support << "Json &data);\n";
            if (row.record)
                out << "QString text" << name << "(const std::any &value);\n";
        }
    }
    out << "\n} // namespace classes\n\nnamespace {\n\n";
    for (const auto &[module, names] : tables) {
        const std::string variable = module.empty() ? "kOwnClasses" : "k" + camelCase("_" + module) + "Classes";
        out << "// Sorted by name: the registry looks names up by binary search.\n"
            << "const std::array<" << support << "ClassEntry, " << names.size() << "> " << variable << "{{\n";
        // The map yields names in ascending byte order, and the array inherits it. Rows written in
        // file order would break the binary search.
        for (const auto &[name, row] : names) {
            // A record Note that is no exception gives {"Note", &classes::decodeNote,
            // &typeid(Note), false, &classes::textNote}. The values are positional, so their order
            // must follow the members of ClassEntry.
            out << "    {" << quote(name) << ", &classes::decode" << name << ", &typeid(" << name << "), "
                << (row.exception ? "true" : "false") << ", "
                << (row.record ? "&classes::text" + name : std::string("nullptr")) << "},\n";
        }
        out << "}};\n\n";
    }
    out << "} // namespace\n\n";
    out << support << "ClassTable " << camelCase(options.setName) << "ClassTable()\n{\n    return kOwnClasses;\n}\n\n";
    out << "std::vector<" << support << "ModuleRegistry> " << camelCase(options.setName) << "Modules()\n{\n    return {\n";
    // Walks index.modules and not tables, because the order of this list is the order of asking;
    // the map would give the modules sorted by name.
    for (const Module &module : index.modules) {
        out << "        {" << quote(module.name) << ", " << quote(module.prefix) << ", k" << camelCase("_" + module.name)
            << "Classes},\n";
    }
    out << "    };\n}\n\n";
    out << namespaceClose(options);
    return out.str();
}

} // namespace

// Two passes are needed: the first refuses duplicate names, and the second looks types up across
// files, which takes an index of the whole set. The first problem found throws, with path and
// line. emitSchemaSet does not repeat these checks, so run this before it.
void checkSchemaSet(const std::vector<SchemaFile> &files)
{
    // One set serves both kinds, because records and enumerations end up in one C++ namespace: an
    // enum Note and a record Note clash even when they come from different files.
    std::set<std::string> names;
    for (const SchemaFile &file : files) {
        for (const Enumeration &enumeration : file.enums) {
            const std::string where = file.path + ":" + std::to_string(enumeration.line);
            if (!names.insert(enumeration.name).second)
                throw std::runtime_error(where + ": '" + enumeration.name + "' is declared twice");
            if (enumeration.values.empty())
                throw std::runtime_error(where + ": an enum needs values");
            // A set drops repeats, so the sizes differ when a value occurs twice: draft, done,
            // draft gives 2 against 3.
            std::set<std::string> values(enumeration.values.begin(), enumeration.values.end());
            if (values.size() != enumeration.values.size())
                throw std::runtime_error(where + ": a value of '" + enumeration.name + "' is listed twice");
        }
        for (const Record &record : file.records) {
            if (!names.insert(record.name).second)
                throw std::runtime_error(file.path + ":" + std::to_string(record.line) + ": '" + record.name
                                         + "' is declared twice");
        }
    }
    const SetIndex index = indexOf(files);
    for (const SchemaFile &file : files) {
        for (const Enumeration &enumeration : file.enums) {
            for (const std::string &carried : enumeration.carried) {
                // The carried record may come from any file of the set, but it must be a record,
                // since forwardHeader declares nothing else.
                if (!index.records.count(carried))
                    throw std::runtime_error(file.path + ":" + std::to_string(enumeration.line) + ": '" + carried
                                             + "' carried by '" + enumeration.name + "' is no record");
            }
        }
        for (const Record &record : file.records) {
            std::set<std::string> fields;
            for (const Field &field : record.fields) {
                const std::string where = file.path + ":" + std::to_string(field.line);
                if (!fields.insert(field.name).second)
                    throw std::runtime_error(where + ": field '" + field.name + "' is declared twice");
                // The type is checked before the default, which is judged by that type.
                checkType(field.type, index, where);
                if (field.defaultValue)
                    checkDefault(field, index, where);
            }
            if (record.value) {
                for (const Field &field : record.fields) {
                    if (field.type.name == "list" || field.type.name == "set" || index.records.count(field.type.name))
                        throw std::runtime_error(file.path + ":" + std::to_string(field.line)
                                                 + ": a value record holds only plain fields");
                }
            }
            if (record.textForm) {
                const std::vector<std::string> parts = textFormParts(*record.textForm);
                // Steps through the odd positions, where familySource also takes its field names.
                // They are compared in the schema's spelling, before cppName is applied.
                for (size_t i = 1; i < parts.size(); i += 2) {
                    const auto field = std::find_if(record.fields.begin(), record.fields.end(),
                                                    [&](const Field &f) { return f.name == parts[i]; });
                    if (field == record.fields.end() || field->type.name == "list" || index.records.count(field->type.name))
                        throw std::runtime_error(file.path + ":" + std::to_string(record.line)
                                                 + ": the text form names no plain field '" + parts[i] + "'");
                }
            }
        }
    }
}

// Writes four files for the set and two for each schema file. The builders work only from the
// parsed files, the index and the options, never from each other's output, so the order of the
// calls is free.
void emitSchemaSet(const std::vector<SchemaFile> &files, const EmitOptions &options)
{
    const SetIndex index = indexOf(files);
    const Types types(index, options.supportPrefix());
    const std::filesystem::path root = std::filesystem::path(options.outputDir) / options.includePrefix;
    writeIfChanged(root / (options.setName + "_enums.h"), enumsHeader(files, options));
    writeIfChanged(root / (options.setName + "_fwd.h"), forwardHeader(files, options));
    writeIfChanged(root / (options.setName + ".h"), umbrellaHeader(files, options));
    writeIfChanged(root / (options.setName + "_table.cpp"), tableSource(files, index, options));
    for (const SchemaFile &file : files) {
        // Within a set the stem alone names the output, so stems have to differ.
        writeIfChanged(root / "definitions" / (file.stem + ".h"), familyHeader(file, types, index, options));
        writeIfChanged(root / "definitions" / (file.stem + ".cpp"), familySource(file, types, options));
    }
}

} // namespace protogen
