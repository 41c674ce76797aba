// protocol/errors.h: the five ways reading protocol data can fail.
// The kind matters: the registry sets aside an unknown class name (a format error of its
// lookup) but lets every other failure reach the caller.
#pragma once

#include <QString>

#include <exception>
#include <string>

namespace brevadine::protocol {

class DecodeError : public std::exception
{
public:
    explicit DecodeError(QString message) : m_message(std::move(message)), m_utf8(m_message.toStdString()) {}
    [[nodiscard]] const QString &message() const { return m_message; }
    [[nodiscard]] const char *what() const noexcept override { return m_utf8.c_str(); }
private:
    QString m_message;
    std::string m_utf8;
};

// A JSON value of the wrong JSON kind, or null where a value is required.
class TypeError : public DecodeError { using DecodeError::DecodeError; };
// A required field of a record absent or null; names the field's key.
class MissingFieldError : public TypeError
{
public:
    MissingFieldError(QString message, QString key) : TypeError(std::move(message)), m_key(std::move(key)) {}
    [[nodiscard]] const QString &key() const { return m_key; }
private:
    QString m_key;
};
// A text without the required form: a UUID, a timestamp, Base64, an unknown class name.
class FormatError : public DecodeError { using DecodeError::DecodeError; };
// An enumeration text that names no value; a value that cannot be wrapped.
class ArgumentError : public DecodeError { using DecodeError::DecodeError; };
// A number or length out of range.
class RangeError : public DecodeError { using DecodeError::DecodeError; };
// A bool that is neither true, false, 0 nor 1; an expected type nobody knows.
class TypeNotFoundError : public DecodeError { using DecodeError::DecodeError; };

// Writing fails only for a double that is not finite.
class EncodeError : public std::exception
{
public:
    explicit EncodeError(std::string message) : m_message(std::move(message)) {}
    [[nodiscard]] const char *what() const noexcept override { return m_message.c_str(); }
private:
    std::string m_message;
};

} // namespace brevadine::protocol
