// export/errors.h: how the export library refuses what it is given.
// Callers that only report catch ExportError; the dialogs show message() after "Export failed: ".
#pragma once

#include <QString>
#include <QVariant>

#include <exception>
#include <string>

namespace brevadine::exporter {

class ExportError : public std::exception
{
public:
    explicit ExportError(QString message) : m_message(std::move(message)), m_utf8(m_message.toStdString()) {}
    [[nodiscard]] const QString &message() const { return m_message; }
    [[nodiscard]] const char *what() const noexcept override { return m_utf8.c_str(); }
private:
    QString m_message;
    std::string m_utf8;
};

// An argument the call cannot take: name() is the parameter, invalidValue() what it was told
// about the value (a byte length for rejected data, the text of a refused name).
class ArgumentError : public ExportError
{
public:
    ArgumentError(QString message, QString name, QVariant invalidValue)
        : ExportError(std::move(message)), m_name(std::move(name)), m_invalidValue(std::move(invalidValue)) {}
    [[nodiscard]] const QString &name() const { return m_name; }
    [[nodiscard]] const QVariant &invalidValue() const { return m_invalidValue; }
private:
    QString m_name;
    QVariant m_invalidValue;
};

// A JSON member of the wrong kind in stored rich text: attributes that are no map, a header
// level that is no whole number.
class TypeError : public ExportError { using ExportError::ExportError; };

// Text that is not in the form the reader needs: stored print-cover settings that are no JSON object.
class FormatError : public ExportError { using ExportError::ExportError; };

// Work that could not be finished although its inputs were accepted (the ZIP writer failed).
class StateError : public ExportError { using ExportError::ExportError; };

} // namespace brevadine::exporter
