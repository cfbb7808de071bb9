#include "resources/render/SvgPictureRenderer.h"

#include <QFile>
#include <QPainter>
#include <QStringList>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include <algorithm>
#include <array>

namespace {

const QLatin1String kSvgNamespace("http://www.w3.org/2000/svg");

// Elements whose look depends on the build machine (fonts, outside files).
bool isForbiddenElement(QStringView name)
{
    return name == u"text" || name == u"tspan" || name == u"textArea" || name == u"font"
        || name == u"image";
}

// Collects the warnings the SVG module writes while a source is read, so that they can
// be reported as the entry's error rather than lost among the build's output.
class SvgWarningCapture
{
public:
    SvgWarningCapture()
    {
        s_messages = &m_messages;
        m_previous = qInstallMessageHandler(&SvgWarningCapture::handle);
    }
    ~SvgWarningCapture()
    {
        qInstallMessageHandler(m_previous);
        s_messages = nullptr;
    }
    SvgWarningCapture(const SvgWarningCapture&) = delete;
    SvgWarningCapture& operator=(const SvgWarningCapture&) = delete;

    const QStringList& messages() const { return m_messages; }

private:
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (s_messages && type != QtDebugMsg && type != QtInfoMsg)
            s_messages->append(message);
    }

    static inline QStringList* s_messages = nullptr;
    QStringList m_messages;
    QtMessageHandler m_previous = nullptr;
};

void appendBigEndian(QByteArray& out, quint32 value)
{
    const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    out.append(bytes, 4);
}

// The CRC-32 of a PNG chunk (ISO 3309, the polynomial reflected).
quint32 chunkCrc(const QByteArray& data)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 crc = 0xffffffffu;
    for (const char byte : data)
        crc = table[(crc ^ quint8(byte)) & 0xff] ^ (crc >> 8);
    return crc ^ 0xffffffffu;
}

void appendChunk(QByteArray& out, const char* type, const QByteArray& data)
{
    appendBigEndian(out, quint32(data.size()));
    const QByteArray typed = QByteArray(type, 4) + data;
    out.append(typed);
    appendBigEndian(out, chunkCrc(typed));
}

} // namespace

bool SvgPictureRenderer::checkDocument(const QByteArray& svg, QString* error)
{
    QXmlStreamReader reader(svg);
    bool sawRoot = false;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (!sawRoot) {
            if (reader.name() != u"svg" || reader.namespaceUri() != kSvgNamespace) {
                *error = QStringLiteral("is not SVG: its root element is <%1>, not <svg> in "
                                        "the SVG namespace").arg(reader.qualifiedName());
                return false;
            }
            sawRoot = true;
            continue;
        }
        if (reader.namespaceUri() == kSvgNamespace && isForbiddenElement(reader.name())) {
            *error = QStringLiteral("holds a <%1> element (line %2): draw letters and pictures "
                                    "as paths").arg(reader.name()).arg(reader.lineNumber());
            return false;
        }
    }
    if (reader.hasError()) {
        *error = QStringLiteral("is not SVG: %1 (line %2)")
                     .arg(reader.errorString()).arg(reader.lineNumber());
        return false;
    }
    if (!sawRoot) {
        *error = QStringLiteral("is not SVG: it holds no element");
        return false;
    }
    return true;
}

QImage SvgPictureRenderer::render(const QByteArray& svg, const QSize& size, QString* error)
{
    if (!checkDocument(svg, error))
        return {};

    SvgWarningCapture capture;
    QSvgRenderer renderer(svg);
    if (!renderer.isValid() || !capture.messages().isEmpty()) {
        *error = QStringLiteral("is not a clean SVG source: %1")
                     .arg(capture.messages().isEmpty() ? QStringLiteral("the SVG reader refused it")
                                                       : capture.messages().join(QLatin1String("; ")));
        return {};
    }

    const QRectF viewBox = renderer.viewBoxF();
    if (viewBox.width() <= 0 || viewBox.height() <= 0) {
        *error = QStringLiteral("has no view box");
        return {};
    }
    const double boxRatio = viewBox.width() / viewBox.height();
    const double pictureRatio = double(size.width()) / size.height();
    if (qAbs(boxRatio - pictureRatio) > AspectTolerance * pictureRatio) {
        *error = QStringLiteral("has a view box of %1 x %2, which does not have the shape of "
                                "a %3x%4 picture")
                     .arg(viewBox.width()).arg(viewBox.height())
                     .arg(size.width()).arg(size.height());
        return {};
    }

    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    if (!capture.messages().isEmpty()) {
        *error = QStringLiteral("is not a clean SVG source: %1")
                     .arg(capture.messages().join(QLatin1String("; ")));
        return {};
    }
    return picture.convertToFormat(QImage::Format_ARGB32);
}

QImage SvgPictureRenderer::renderFile(const QString& path, const QSize& size, QString* error)
{
    QFile file(path);
    if (!file.exists()) {
        *error = QStringLiteral("has no source: \"%1\" does not exist").arg(path);
        return {};
    }
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read its source \"%1\": %2").arg(path, file.errorString());
        return {};
    }
    QString problem;
    QImage picture = render(file.readAll(), size, &problem);
    if (picture.isNull())
        *error = QStringLiteral("source \"%1\" %2").arg(path, problem);
    return picture;
}

QByteArray SvgPictureRenderer::encodePng(const QImage& picture)
{
    // Written by hand rather than through QImageWriter, whose encoder filters every row
    // (mostly with the Paeth predictor): undoing that filter was half the cost of decoding a
    // picture at the program's start. Rows left unfiltered decode at a fraction of the cost
    // and, our drawings being flat colours, compress as small. The pixels are those
    // QImageWriter wrote: 8-bit RGBA, not premultiplied, with the same pHYs chunk.
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
    const int width = rgba.width();
    const int height = rgba.height();
    const qsizetype rowBytes = qsizetype(width) * 4;

    QByteArray rows;
    rows.reserve((rowBytes + 1) * height);
    for (int y = 0; y < height; ++y) {
        rows.append('\0'); // filter type None
        rows.append(reinterpret_cast<const char*>(rgba.constScanLine(y)), rowBytes);
    }
    // qCompress puts the length before the zlib stream that IDAT holds.
    const QByteArray stream = qCompress(rows, 9).mid(4);

    QByteArray header;
    appendBigEndian(header, quint32(width));
    appendBigEndian(header, quint32(height));
    header.append("\x08\x06\x00\x00\x00", 5); // 8 bits, RGBA, deflate, no filter set, no interlace
    QByteArray density;
    appendBigEndian(density, quint32(std::max(0, rgba.dotsPerMeterX())));
    appendBigEndian(density, quint32(std::max(0, rgba.dotsPerMeterY())));
    density.append('\x01'); // the unit is the metre

    QByteArray bytes("\x89PNG\r\n\x1a\n", 8);
    appendChunk(bytes, "IHDR", header);
    appendChunk(bytes, "pHYs", density);
    appendChunk(bytes, "IDAT", stream);
    appendChunk(bytes, "IEND", {});
    return bytes;
}
