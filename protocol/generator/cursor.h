// protocol/generator/cursor.h: reading the words, quoted texts, types and comments of one line
// of a schema or endpoint file.
#pragma once

#include "schema.h"

#include <cctype>
#include <stdexcept>
#include <string>

namespace protogen {

// Reads one line of schema text from left to right. The functions take, word and quoted skip
// space, take what they recognise at pos and move past it, so calls must follow the order of the
// line; a miss gives false or an empty string. isDescriptionLine and parseType build on them. The
// text is held by reference and must outlive the cursor.
struct Cursor
{
    const std::string &text;
    size_t pos = 0;

    void skipSpace()
    {
        while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos])))
            ++pos;
    }
    bool atEnd()
    {
        skipSpace();
        // A '#' counts as the end because the rest is a comment.
        return pos >= text.size() || text[pos] == '#';
    }
    bool take(char c)
    {
        skipSpace();
        if (pos < text.size() && text[pos] == c) {
            ++pos;
            return true;
        }
        return false;
    }
    std::string word()
    {
        skipSpace();
        const size_t start = pos;
        while (pos < text.size() && (std::isalnum(static_cast<unsigned char>(text[pos])) || text[pos] == '_'
                                     || text[pos] == '.' || text[pos] == '-' || text[pos] == '+'))
            ++pos;
        return text.substr(start, pos - start);
    }
    std::string quoted()
    {
        skipSpace();
        if (pos >= text.size() || text[pos] != '"')
            return {};
        std::string out;
        for (++pos; pos < text.size() && text[pos] != '"'; ++pos) {
            // The backslash is dropped and the next character kept as it is, so \" does not close
            // the text and \n gives n.
            if (text[pos] == '\\' && pos + 1 < text.size())
                ++pos;
            out += text[pos];
        }
        ++pos;
        return out;
    }
    std::string comment()
    {
        skipSpace();
        if (pos < text.size() && text[pos] == '#') {
            // pos stays on the '#', so atEnd still holds afterwards.
            std::string rest = text.substr(pos + 1);
            const size_t start = rest.find_first_not_of(' ');
            return start == std::string::npos ? std::string() : rest.substr(start);
        }
        return {};
    }
};

// True for a line with nothing to read: a comment line at the start of a line adds to the
// description of the declaration that follows, and a blank line ends that description.
inline bool isDescriptionLine(const std::string &line, std::string &description)
{
    Cursor in{line};
    if (!in.atEnd())
        return false;
    // Only a '#' in the first column counts; an indented one clears the description, as a blank
    // line does.
    if (!line.empty() && line[0] == '#')
        description += (description.empty() ? "" : " ") + in.comment();
    else
        description.clear();
    return true;
}

[[noreturn]] inline void fail(const std::string &path, int line, const std::string &message)
{
    throw std::runtime_error(path + ":" + std::to_string(line) + ": " + message);
}

inline TypeRef parseType(Cursor &in, const std::string &path, int line)
{
    TypeRef type{in.word(), {}};
    if (type.name.empty())
        fail(path, line, "expected a type");
    if (in.take('<')) {
        // The argument may have one of its own: list<list<int>> recurses twice, then each level
        // takes its own '>'.
        type.arguments.push_back(parseType(in, path, line));
        if (!in.take('>'))
            fail(path, line, "expected '>'");
    }
    return type;
}

inline std::string stemOf(const std::string &path)
{
    const size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // The first dot cuts, not the last: "a/notes.schema.txt" gives "notes".
    const size_t dot = name.find('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

} // namespace protogen
