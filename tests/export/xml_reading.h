// tests/export/xml_reading.h: an XML part read back into a small tree with Qt's stream reader, as
// a reading system or a word processor would read it; a part that is not well-formed fails.
#pragma once

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace brevadine::exporter::testing_xml {

struct XmlNode
{
    QString name;            // qualified, as written ("w:p"); empty for a stretch of text
    QString namespaceUri;
    std::map<QString, QString> attributes;   // qualified names
    QString text;            // of a text node
    std::vector<std::unique_ptr<XmlNode>> children;   // elements and text nodes, in document order

    [[nodiscard]] QString attribute(const QString &key) const
    {
        const auto it = attributes.find(key);
        return it == attributes.end() ? QString() : it->second;
    }
    // Every node below (and including) this one, in document order.
    void walk(const std::function<void(const XmlNode &)> &visit) const
    {
        visit(*this);
        for (const auto &child : children)
            child->walk(visit);
    }
    [[nodiscard]] std::vector<const XmlNode *> all(const QString &qualifiedName) const
    {
        std::vector<const XmlNode *> found;
        walk([&](const XmlNode &node) {
            if (node.name == qualifiedName)
                found.push_back(&node);
        });
        return found;
    }
    // The text of all text nodes below this one, joined in document order.
    [[nodiscard]] QString allText() const
    {
        QString joined;
        walk([&](const XmlNode &node) { joined += node.text; });
        return joined;
    }
};

// Null, with a test failure naming the part, when the bytes are not well-formed XML.
inline std::unique_ptr<XmlNode> parseXml(const QByteArray &bytes, const QString &part = {})
{
    QXmlStreamReader reader(bytes);
    std::unique_ptr<XmlNode> root;
    std::vector<XmlNode *> open;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            auto node = std::make_unique<XmlNode>();
            node->name = reader.qualifiedName().toString();
            node->namespaceUri = reader.namespaceUri().toString();
            for (const QXmlStreamAttribute &attribute : reader.attributes())
                node->attributes[attribute.qualifiedName().toString()] = attribute.value().toString();
            XmlNode *raw = node.get();
            if (open.empty())
                root = std::move(node);
            else
                open.back()->children.push_back(std::move(node));
            open.push_back(raw);
        } else if (reader.isEndElement()) {
            open.pop_back();
        } else if (reader.isCharacters() && !open.empty()) {
            auto text = std::make_unique<XmlNode>();
            text->text = reader.text().toString();
            open.back()->children.push_back(std::move(text));
        }
    }
    if (reader.hasError()) {
        ADD_FAILURE() << "not well-formed XML in " << part.toStdString() << ": " << reader.errorString().toStdString() << " at line "
                      << reader.lineNumber();
        return nullptr;
    }
    return root;
}

} // namespace brevadine::exporter::testing_xml
