// A LibreOffice Writer document as one flat ODF file: a page style with the page size and
// mirrored margins, so that left and right name the inner and outer margin of a
// right-hand page and Writer swaps them on left-hand pages, and one empty paragraph to
// write in.

#include "Writers.h"

#include <QXmlStreamWriter>

#include "Numbers.h"

namespace Formats {

namespace {

const QString kOffice = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString kStyle = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0");
const QString kText = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString kFo = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0");

class FodtWriter
{
public:
    explicit FodtWriter(QByteArray *out) : m_xml(out)
    {
        m_xml.setAutoFormatting(true);
        m_xml.setAutoFormattingIndent(1);
    }

    void write(const Geometry::TypeArea &t)
    {
        m_xml.writeStartDocument();
        m_xml.writeNamespace(kOffice, QStringLiteral("office"));
        m_xml.writeNamespace(kStyle, QStringLiteral("style"));
        m_xml.writeNamespace(kText, QStringLiteral("text"));
        m_xml.writeNamespace(kFo, QStringLiteral("fo"));
        m_xml.writeStartElement(kOffice, QStringLiteral("document"));
        m_xml.writeAttribute(kOffice, QStringLiteral("version"), QStringLiteral("1.3"));
        m_xml.writeAttribute(kOffice, QStringLiteral("mimetype"),
                             QStringLiteral("application/vnd.oasis.opendocument.text"));

        m_xml.writeStartElement(kOffice, QStringLiteral("automatic-styles"));
        m_xml.writeStartElement(kStyle, QStringLiteral("page-layout"));
        m_xml.writeAttribute(kStyle, QStringLiteral("name"), QStringLiteral("Buchseite"));
        m_xml.writeAttribute(kStyle, QStringLiteral("page-usage"), QStringLiteral("mirrored"));
        m_xml.writeEmptyElement(kStyle, QStringLiteral("page-layout-properties"));
        const std::pair<const char *, long double> lengths[] = {
            {"page-width", t.seitenbreite}, {"page-height", t.seitenhoehe},
            {"margin-top", t.oben},         {"margin-bottom", t.unten},
            {"margin-left", t.innen},       {"margin-right", t.aussen},
        };
        for (const auto &[name, value] : lengths)
            m_xml.writeAttribute(kFo, QString::fromLatin1(name), millimetres(value));
        m_xml.writeEndElement();
        m_xml.writeEndElement();

        m_xml.writeStartElement(kOffice, QStringLiteral("master-styles"));
        m_xml.writeEmptyElement(kStyle, QStringLiteral("master-page"));
        m_xml.writeAttribute(kStyle, QStringLiteral("name"), QStringLiteral("Standard"));
        m_xml.writeAttribute(kStyle, QStringLiteral("page-layout-name"),
                             QStringLiteral("Buchseite"));
        m_xml.writeEndElement();

        m_xml.writeStartElement(kOffice, QStringLiteral("body"));
        m_xml.writeStartElement(kOffice, QStringLiteral("text"));
        m_xml.writeEmptyElement(kText, QStringLiteral("p"));
        m_xml.writeEndElement();
        m_xml.writeEndElement();

        m_xml.writeEndElement();
        m_xml.writeEndDocument();
    }

private:
    QXmlStreamWriter m_xml;
};

} // namespace

QByteArray writeOdt(const Geometry::PageCalculation &c, const FormatOptions &)
{
    QByteArray out;
    FodtWriter(&out).write(c.shown);
    return out;
}

} // namespace Formats
