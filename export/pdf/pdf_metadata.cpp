// export/pdf/pdf_metadata.cpp
#include "export/pdf/pdf_metadata.h"

#include <QXmlStreamWriter>

namespace brevadine::exporter {

// Streams the packet into one byte array: title, author and creator tool as RDF properties, framed
// by two xpacket instructions. Each start element is closed by hand in reverse order, so an added
// element needs its own end call in the right place. The writer escapes title and author, which
// may therefore hold "&" or "<".
QByteArray pdfXmpMetadata(const QString &title, const QString &author)
{
    QByteArray packet;
    QXmlStreamWriter xml(&packet);
    xml.setAutoFormatting(true);
    xml.writeProcessingInstruction(QStringLiteral("xpacket"),
                                   QStringLiteral("begin=\"\uFEFF\" id=\"W5M0MpCehiHzreSzNTczkc9d\""));
    // The prefix is plain text in the element's name, so its namespace has to be declared while
    // the start tag is still open, before any content.
    xml.writeStartElement(QStringLiteral("x:xmpmeta"));
    xml.writeNamespace(QStringLiteral("adobe:ns:meta/"), QStringLiteral("x"));
    xml.writeStartElement(QStringLiteral("rdf:RDF"));
    xml.writeNamespace(QStringLiteral("http://www.w3.org/1999/02/22-rdf-syntax-ns#"), QStringLiteral("rdf"));
    xml.writeStartElement(QStringLiteral("rdf:Description"));
    xml.writeNamespace(QStringLiteral("http://purl.org/dc/elements/1.1/"), QStringLiteral("dc"));
    xml.writeNamespace(QStringLiteral("http://ns.adobe.com/xap/1.0/"), QStringLiteral("xmp"));
    xml.writeAttribute(QStringLiteral("rdf:about"), QString());

    xml.writeStartElement(QStringLiteral("dc:title"));
    xml.writeStartElement(QStringLiteral("rdf:Alt"));
    xml.writeStartElement(QStringLiteral("rdf:li"));
    xml.writeAttribute(QStringLiteral("xml:lang"), QStringLiteral("x-default"));
    xml.writeCharacters(title);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();

    xml.writeStartElement(QStringLiteral("dc:creator"));
    // An ordered list with a single entry: the author string goes in whole, even if it names
    // several people.
    xml.writeStartElement(QStringLiteral("rdf:Seq"));
    xml.writeTextElement(QStringLiteral("rdf:li"), author);
    xml.writeEndElement();
    xml.writeEndElement();

    xml.writeTextElement(QStringLiteral("xmp:CreatorTool"), QStringLiteral("Brevadine Studio"));
    xml.writeEndElement();   // rdf:Description
    xml.writeEndElement();   // rdf:RDF
    xml.writeEndElement();   // x:xmpmeta
    xml.writeProcessingInstruction(QStringLiteral("xpacket"), QStringLiteral("end=\"w\""));
    return packet;
}

} // namespace brevadine::exporter
