// import/errors.h: how a parser refuses a document it cannot read. The dialogs show message()
// as a failed parse.
#pragma once

#include <QString>

#include <exception>
#include <string>

namespace brevadine::importer {

class ImportError : public std::exception
{
public:
    explicit ImportError(QString message) : m_message(std::move(message)), m_utf8(m_message.toStdString()) {}
    [[nodiscard]] const QString &message() const { return m_message; }
    [[nodiscard]] const char *what() const noexcept override { return m_utf8.c_str(); }
private:
    QString m_message;
    std::string m_utf8;
};

// A number in the input that does not fit where it goes (an RTF parameter past 64 bits).
class FormatError : public ImportError { using ImportError::ImportError; };

// A value outside the range it must lie in (an RTF Unicode escape past U+10FFFF).
class RangeError : public ImportError { using ImportError::ImportError; };

} // namespace brevadine::importer
