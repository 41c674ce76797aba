// tests/story_assist/accepted_spreads.h: accepted spreads as a stable JSON text for the golden
// files: ids become "<id-N>" in order of first use (so the links between records stay
// checkable), every "createdAt" one "<now>", and the stored JSON texts are shown parsed.
#pragma once

#include "common/json_text.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace brevadine::app::testing {

inline void normalise(common::Json &json, QHash<QString, QString> &ids, std::optional<std::string> &createdAt)
{
    static const QRegularExpression uuid(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    if (json.is_object()) {
        for (auto it = json.begin(); it != json.end(); ++it) {
            if (it.key() == "createdAt" && it->is_string()) {
                if (!createdAt)
                    createdAt = it->get<std::string>();
                EXPECT_EQ(*createdAt, it->get<std::string>()) << "one clock reading for the whole call";
                *it = "<now>";
            } else if ((it.key() == "geometryJson" || it.key() == "payloadJson" || it.key() == "styleJson") && it->is_string()) {
                *it = common::parseJson(it->get<std::string>());
            } else {
                normalise(*it, ids, createdAt);
            }
        }
    } else if (json.is_array()) {
        for (common::Json &each : json)
            normalise(each, ids, createdAt);
    } else if (json.is_string()) {
        const QString text = QString::fromStdString(json.get<std::string>());
        if (uuid.match(text).hasMatch()) {
            if (!ids.contains(text))
                ids.insert(text, QStringLiteral("<id-%1>").arg(ids.size()));
            json = ids.value(text).toStdString();
        }
    }
}

template<typename List>
std::string normalisedText(const List &spreads)
{
    common::Json all = common::Json::array();
    for (const auto &spread : spreads)
        all.push_back(spread.toJson());
    QHash<QString, QString> ids;
    std::optional<std::string> createdAt;
    normalise(all, ids, createdAt);
    return all.dump(2) + "\n";
}

// The golden file's text; BREVADINE_UPDATE_GOLDEN=1 writes the actual text in its place.
inline void expectGolden(const std::string &actual, const char *name)
{
    const QString path = QStringLiteral(BREVADINE_SOURCE_DIR "/tests/story_assist/golden/") + QString::fromLatin1(name);
    QFile file(path);
    if (qEnvironmentVariableIsSet("BREVADINE_UPDATE_GOLDEN")) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(actual));
        return;
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    EXPECT_EQ(actual, file.readAll().toStdString());
}

} // namespace brevadine::app::testing
