// richtext/document/errors.h: how the rich-text model refuses what it is given.
// The kind tells the caller what went wrong; callers that only report catch RichTextError.
#pragma once

#include "common/json_text.h"

#include <QString>

#include <exception>
#include <string>

namespace brevadine::richtext {

class RichTextError : public std::exception
{
public:
    explicit RichTextError(QString message) : m_message(std::move(message)), m_utf8(m_message.toStdString()) {}
    [[nodiscard]] const QString &message() const { return m_message; }
    [[nodiscard]] const char *what() const noexcept override { return m_utf8.c_str(); }
private:
    QString m_message;
    std::string m_utf8;
};

// A value the operation cannot take; value() is what was refused (an operation list, an object).
class ArgumentError : public RichTextError
{
public:
    explicit ArgumentError(QString name, common::Json value = nullptr)
        : RichTextError(std::move(name)), m_value(std::move(value)) {}
    [[nodiscard]] const QString &name() const { return message(); }
    [[nodiscard]] const common::Json &value() const { return m_value; }
private:
    common::Json m_value;
};

// A JSON member of the wrong kind: an operation that is no object, a retain that is no count.
class TypeError : public RichTextError { using RichTextError::RichTextError; };
// Text that does not parse: JSON text, a hexadecimal or decimal number.
class FormatError : public RichTextError { using RichTextError::RichTextError; };
// An offset or index outside what it addresses.
class RangeError : public RichTextError { using RichTextError::RichTextError; };
// A value form the model does not read, such as an unknown colour text.
class UnsupportedError : public RichTextError { using RichTextError::RichTextError; };
// An operation the object's state does not allow: a change to a closed document, a change that
// does not fit the document.
class StateError : public RichTextError { using RichTextError::RichTextError; };
// An operation a node type does not have (cloning an embed).
class NotImplementedError : public RichTextError { using RichTextError::RichTextError; };

} // namespace brevadine::richtext
