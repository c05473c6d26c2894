/*
 * Turns QPainter calls into the text of an SVG document, appended element by element to one byte
 * buffer. A painter opened on a Drawing is given its Engine: begin() writes the header,
 * updateState() copies changed pen, brush, transform, opacity and clip, and the draw calls read
 * that copy until end() closes the document. Shapes and lines are mapped to device coordinates
 * first, while text and pictures keep the painter's coordinates and carry a transform attribute. A
 * clip path is written when something is first drawn under it, and neighbouring elements under the
 * same clip share a group.
 */
#include "windows/svgdrawing.h"

#include "windows/plotthinning.h"

#include <QBuffer>
#include <QFontInfo>
#include <QImage>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPixmap>
#include <QTextItem>

#include <charconv>
#include <cmath>
#include <optional>

namespace svgdrawing {

namespace {

// Used both for the metrics reported to QPainter and for turning point sizes into pixels; the two
// must agree, or text would not fit the layout computed for it.
constexpr int kDotsPerInch = 96;
constexpr double kPointsPerInch = 72;

// A number as SVG takes it: plain decimals, at most `decimals` of them, no trailing zeros.
QByteArray number(double value, int decimals = 3)
{
    if (!std::isfinite(value))
        value = 0;
    // Fixed notation of the largest double takes over 300 digits, so the buffer has room for any
    // finite value. to_chars ignores the locale, which keeps the decimal separator a point.
    char text[400];
    const std::to_chars_result written =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    QByteArray out(text, int(written.ptr - text));
    // Zeros are chopped only after a decimal point, so 12.500 becomes 12.5 and 3.000 becomes 3,
    // but a plain 100 keeps its zeros.
    if (out.contains('.')) {
        while (out.endsWith('0'))
            out.chop(1);
        if (out.endsWith('.'))
            out.chop(1);
    }
    // A small negative such as -0.0001 rounds to -0.000 and is trimmed to -0.
    if (out == "-0")
        out = "0";
    return out;
}

QByteArray whole(int value)
{
    char text[16];
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
    return QByteArray(text, int(written.ptr - text));
}

QByteArray escaped(const QString &text)
{
    QByteArray out;
    // Walks whole code points rather than UTF-16 units, so a character outside the basic plane is
    // not split into two halves before the conversion to UTF-8.
    for (const char32_t c : text.toUcs4()) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            // XML allows no other control characters; a formula never needs them drawn.
            if (c < 0x20 && c != '\t')
                out += ' ';
            else
                out += QString::fromUcs4(&c, 1).toUtf8();
        }
    }
    return out;
}

// Gives #rrggbb without alpha, which callers write separately through opacityAttribute().
QByteArray colourOf(const QColor &colour)
{
    return colour.name(QColor::HexRgb).toLatin1();
}

// How much a transform stretches lengths, on the whole.
double scaleOf(const QTransform &transform)
{
    // The determinant is the factor for areas, so its root is a mean factor for lengths: scaling
    // by 2 across and 8 down gives 4, and a pure rotation gives 1.
    return std::sqrt(std::abs(transform.determinant()));
}

QByteArray pathData(const QPainterPath &path)
{
    QByteArray d;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            d += 'M';
            break;
        case QPainterPath::LineToElement:
            d += 'L';
            break;
        case QPainterPath::CurveToElement:
            d += 'C';
            break;
        // Qt stores a cubic curve as one CurveToElement and two data elements. Only the first gets
        // a letter, so the three points come out as one command, such as C1 2 3 4 5 6.
        case QPainterPath::CurveToDataElement:
            d += ' ';
            break;
        }
        d += number(e.x) + ' ' + number(e.y);
    }
    return d;
}

} // namespace

// The rectangle path is, when it is one with sides along the axes.
std::optional<QRectF> rectangleOf(const QPainterPath &path)
{
    const QRectF bounds = path.boundingRect();
    const int corners = path.elementCount();
    // addRect() makes five elements, the last returning to the start; four are accepted for an
    // outline left open. Flat or empty paths are refused.
    if (corners < 4 || corners > 5 || bounds.isEmpty())
        return std::nullopt;
    // The comparison is exact: every point must have its x on the left or right side and its y on
    // the top or bottom, so a rectangle turned by a few degrees is not taken for one.
    for (int i = 0; i < corners; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.type == QPainterPath::CurveToElement ||
            (e.x != bounds.left() && e.x != bounds.right()) ||
            (e.y != bounds.top() && e.y != bounds.bottom()))
            return std::nullopt;
    }
    return bounds;
}

// Writes each primitive as an SVG element in the device's own coordinates: the painter's
// transform is applied here, so that what it drew lies where it drew it. Clips are written as
// SVG clip paths, and where a clip is a rectangle, as all of the painter's are, the lines are
// also cut at its edges and what lies wholly outside is left out: a viewer that ignores clip
// paths still shows the drawing clipped.
class Engine : public QPaintEngine
{
public:
    // Declaring PrimitiveTransform and PixmapTransform makes QPainter pass coordinates
    // untransformed, so each draw method has to apply m_transform or write it out.
    Engine()
        : QPaintEngine(PrimitiveTransform | PixmapTransform | PainterPaths | Antialiasing |
                       AlphaBlend | ConstantOpacity)
    {}

    // Has to come before a painter begins, because begin() writes the size and title into the
    // header.
    void start(QSize size, const QString &title)
    {
        m_size = size;
        m_title = title;
    }

    QByteArray bytes() const { return m_out; }

    bool begin(QPaintDevice *) override
    {
        // Assigns rather than appends, so a second painter on the same drawing starts a new
        // document instead of adding to the finished one.
        m_out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                "<svg xmlns=\"http://www.w3.org/2000/svg\" "
                "xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.1\" width=\"" +
                whole(m_size.width()) + "\" height=\"" + whole(m_size.height()) +
                "\" viewBox=\"0 0 " + whole(m_size.width()) + ' ' + whole(m_size.height()) +
                "\">\n<title>" + escaped(m_title) + "</title>\n";
        m_clips = 0;
        m_clip.reset();
        m_groupClip = 0;
        m_clipId = 0;
        return true;
    }

    bool end() override
    {
        // A group may still be open from the last clipped element; it must be closed before the
        // root element for the XML to be well formed.
        closeGroup();
        m_out += "</svg>\n";
        return true;
    }

    Type type() const override { return User; }

    void updateState(const QPaintEngineState &state) override
    {
        // The transform is taken first because the clip branches below map with it. A clip is
        // thereby fixed in device coordinates at once, and later transform changes do not move it.
        const DirtyFlags flags = state.state();
        if (flags & DirtyTransform)
            m_transform = state.transform();
        if (flags & DirtyPen)
            m_pen = state.pen();
        if (flags & DirtyBrush)
            m_brush = state.brush();
        if (flags & DirtyFont)
            m_font = state.font();
        if (flags & DirtyOpacity)
            m_opacity = state.opacity();
        if (flags & DirtyClipPath)
            clipTo(m_transform.map(state.clipPath()), state.clipOperation());
        if (flags & DirtyClipRegion) {
            QPainterPath region;
            region.addRegion(state.clipRegion());
            clipTo(m_transform.map(region), state.clipOperation());
        }
        if ((flags & DirtyClipEnabled) && !state.isClipEnabled())
            clipTo({}, Qt::NoClip);
    }

    void drawPath(const QPainterPath &path) override
    {
        shape(m_transform.map(path), path.fillRule() == Qt::WindingFill);
    }

    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override
    {
        if (count < 1)
            return;
        QList<QPointF> mapped;
        mapped.reserve(count);
        for (int i = 0; i < count; ++i)
            mapped.append(m_transform.map(points[i]));
        // Polygons are closed and go through shape() to be filled; only an open polyline continues
        // below.
        if (mode != PolylineMode) {
            QPainterPath path;
            path.addPolygon(QPolygonF(mapped));
            path.closeSubpath();
            return shape(path, mode == WindingMode);
        }
        if (!m_clipRect)
            return polyline(mapped);
        // Each piece left inside the clip rectangle becomes a polyline of its own, so a line that
        // leaves and comes back is not joined along the edge.
        const QRectF edge = *m_clipRect;
        for (const QList<QPointF> &piece :
             clippedToBand(mapped, {edge.left(), edge.right(), edge.top(), edge.bottom()}))
            polyline(piece);
    }

    void drawPixmap(const QRectF &r, const QPixmap &pixmap, const QRectF &source) override
    {
        drawImage(r, pixmap.toImage(), source, Qt::AutoColor);
    }

    void drawImage(const QRectF &r, const QImage &image, const QRectF &source,
                   Qt::ImageConversionFlags) override
    {
        if (m_clipRect && !m_clipRect->intersects(m_transform.mapRect(r)))
            return;
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // toAlignedRect() widens a fractional source to whole pixels, since an image can only be
        // copied by whole pixels.
        image.copy(source.toAlignedRect()).save(&buffer, "PNG");
        // Must precede the element's text, because it may itself append a clip path and group tags
        // to m_out.
        useClip();
        // The target rectangle is written unmapped and placed by the transform attribute. Without
        // preserveAspectRatio="none" a viewer would keep the picture's proportions instead of
        // stretching it to fill the rectangle.
        m_out += "<image x=\"" + number(r.x()) + "\" y=\"" + number(r.y()) + "\" width=\"" +
                 number(r.width()) + "\" height=\"" + number(r.height()) + '"' +
                 transformAttribute() + opacityAttribute("opacity") +
                 " preserveAspectRatio=\"none\" xlink:href=\"data:image/png;base64," +
                 png.toBase64() + "\"/>\n";
    }

    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        const QString text = item.text();
        // With a rectangular clip, the start of the baseline decides for the whole text: outside,
        // nothing is written; inside, any overhang is left to the clip path.
        if (text.isEmpty() || (m_clipRect && !m_clipRect->contains(m_transform.map(p))))
            return;
        const QFont font = item.font();
        // Names the family the system actually chose, which may differ from the one the font asked
        // for.
        const QFontInfo resolved(font);
        // pixelSize() is -1 for a font set in points, which is then converted: 12 points give 12 *
        // 96 / 72 = 16 pixels.
        const double size = font.pixelSize() > 0
                                ? font.pixelSize()
                                : font.pointSizeF() * kDotsPerInch / kPointsPerInch;
        useClip();
        m_out += "<text x=\"" + number(p.x()) + "\" y=\"" + number(p.y()) + '"' +
                 transformAttribute() + " font-family=\"" + escaped(resolved.family()) +
                 "\" font-size=\"" + number(size) + '"';
        if (font.weight() >= QFont::DemiBold)
            m_out += " font-weight=\"bold\"";
        if (font.italic())
            m_out += " font-style=\"italic\"";
        // QPainter draws text in the pen's colour, not the brush's, so the pen supplies the fill
        // here. xml:space keeps runs of spaces from being collapsed.
        m_out += " fill=\"" + colourOf(m_pen.color()) + '"' +
                 opacityAttribute("fill-opacity", m_pen.color().alphaF()) +
                 " xml:space=\"preserve\">" + escaped(text) + "</text>\n";
    }

private:
    // The painter's clip, kept in the device's coordinates, combined as it says.
    void clipTo(const QPainterPath &path, Qt::ClipOperation operation)
    {
        const std::optional<QRectF> rectangle = rectangleOf(path);
        switch (operation) {
        case Qt::NoClip:
            m_clip.reset();
            m_clipRect.reset();
            break;
        case Qt::ReplaceClip:
            m_clip = path;
            m_clipRect = rectangle;
            break;
        case Qt::IntersectClip:
            // Two rectangles meet in a rectangle: 100 x 50 at (0, 0) with 100 x 100 at (60, 20)
            // leaves 40 x 30 at (60, 20). If they are apart, an empty rectangle remains rather
            // than no clip, so shapes, pictures and text are all left out. With any other shape
            // only the path is kept.
            if (m_clipRect && rectangle)
                m_clipRect = m_clipRect->intersected(*rectangle);
            else
                m_clipRect.reset();
            m_clip = m_clip ? m_clip->intersected(path) : path;
            break;
        }
        // Rebuilds the path from the rectangle, so that the clip path written and the edges used
        // for cutting agree.
        if (m_clipRect) {
            m_clip = QPainterPath();
            m_clip->addRect(*m_clipRect);
        }
        m_clipId = 0; // written when something is drawn under it
    }

    // The elements that follow are drawn within the clip, in a group of its own.
    void useClip()
    {
        // Ids count up from 1, leaving 0 to mean both "not written yet" and "no clip". A clip that
        // is replaced before anything is drawn under it never reaches the output.
        if (m_clip && m_clipId == 0) {
            m_clipId = ++m_clips;
            m_out += "<defs><clipPath id=\"clip" + whole(m_clipId) + "\"><path d=\"" +
                     pathData(*m_clip) + "\"/></clipPath></defs>\n";
        }
        const int wanted = m_clip ? m_clipId : 0;
        if (wanted == m_groupClip)
            return;
        // Groups are not nested, since a clip inside another would be intersected with it. The
        // clip sits on the group rather than the element because a transform attribute on text or
        // a picture would move the clip too.
        closeGroup();
        if (wanted != 0)
            m_out += "<g clip-path=\"url(#clip" + whole(wanted) + ")\">\n";
        m_groupClip = wanted;
    }

    void closeGroup()
    {
        if (m_groupClip != 0)
            m_out += "</g>\n";
        m_groupClip = 0;
    }

    // Text and pictures are placed in the painter's coordinates, turned by its transform.
    QByteArray transformAttribute() const
    {
        if (m_transform.isIdentity())
            return {};
        const QTransform &t = m_transform;
        // The four factors get six decimals because they multiply coordinates: at x = 1000 an
        // error of 0.0005 would shift a point by half a pixel. The offsets are only added, so
        // three are enough.
        return " transform=\"matrix(" + number(t.m11(), 6) + ' ' + number(t.m12(), 6) + ' ' +
               number(t.m21(), 6) + ' ' + number(t.m22(), 6) + ' ' + number(t.dx()) + ' ' +
               number(t.dy()) + ")\"";
    }

    QByteArray opacityAttribute(const char *name, double alpha = 1) const
    {
        // Colour alpha and painter opacity multiply: 0.5 under 0.5 is written as 0.25. Full
        // opacity is SVG's default and is omitted.
        const double opacity = alpha * m_opacity;
        if (opacity >= 1)
            return {};
        return QByteArray(" ") + name + "=\"" + number(opacity) + '"';
    }

    void polyline(const QList<QPointF> &points)
    {
        QByteArray list;
        for (const QPointF &at : points)
            list += (list.isEmpty() ? "" : " ") + number(at.x()) + ',' + number(at.y());
        element("<polyline points=\"" + list + '"', false, false);
    }

    // A closed or filled shape, in the device's coordinates.
    void shape(const QPainterPath &path, bool winding)
    {
        // With a pen set, the bounds are widened by its width on every side before both tests, so
        // a shape just outside the clip can be kept for its outline.
        if (m_clipRect) {
            const double halfPen = m_pen.style() == Qt::NoPen ? 0 : m_pen.widthF();
            const QRectF bounds =
                path.boundingRect().adjusted(-halfPen, -halfPen, halfPen, halfPen);
            if (!m_clipRect->intersects(bounds))
                return;
            // A filled shape across the edge is cut there; an outlined one is left to the clip
            // path, since cutting it would draw the edge as part of its outline.
            if (!m_clipRect->contains(bounds) && m_pen.style() == Qt::NoPen) {
                QPainterPath edge;
                edge.addRect(*m_clipRect);
                return element("<path d=\"" + pathData(path.intersected(edge)) + '"', true,
                               winding);
            }
        }
        element("<path d=\"" + pathData(path) + '"', true, winding);
    }

    // Takes an opening tag that is still unfinished, adds fill and stroke, and closes it. Both
    // shapes and polylines end here, with their coordinates already mapped.
    void element(const QByteArray &start, bool filled, bool winding)
    {
        useClip();
        QByteArray style;
        if (filled && m_brush.style() != Qt::NoBrush) {
            QColor colour = m_brush.color();
            // A gradient is not reproduced; the shape is filled flat with the colour of its first
            // stop.
            if (const QGradient *gradient = m_brush.gradient();
                gradient && !gradient->stops().isEmpty())
                colour = gradient->stops().front().second;
            style += " fill=\"" + colourOf(colour) + '"' +
                     opacityAttribute("fill-opacity", colour.alphaF());
            if (!winding)
                style += " fill-rule=\"evenodd\"";
        } else {
            // Has to be written out, because SVG fills with black when no fill is given, even an
            // open polyline.
            style += " fill=\"none\"";
        }
        style += stroke();
        m_out += start + style + "/>\n";
    }

    QByteArray stroke() const
    {
        if (m_pen.style() == Qt::NoPen || m_pen.brush().style() == Qt::NoBrush)
            return " stroke=\"none\"";
        // A cosmetic pen keeps its width on the device; any other is stretched as the shape.
        double width = m_pen.widthF();
        // A pen of width 0 means one device pixel in Qt, whatever the transform, so it is not
        // scaled. An ordinary pen of width 2 under a scale of 3 gives 6.
        if (width <= 0)
            width = 1;
        else if (!m_pen.isCosmetic())
            width *= scaleOf(m_transform);
        const QColor colour = m_pen.color();
        QByteArray out = " stroke=\"" + colourOf(colour) + '"' +
                         opacityAttribute("stroke-opacity", colour.alphaF()) + " stroke-width=\"" +
                         number(width) + '"';
        switch (m_pen.capStyle()) {
        case Qt::SquareCap:
            out += " stroke-linecap=\"square\"";
            break;
        case Qt::RoundCap:
            out += " stroke-linecap=\"round\"";
            break;
        default:
            break; // butt, SVG's own
        }
        switch (m_pen.joinStyle()) {
        case Qt::BevelJoin:
            out += " stroke-linejoin=\"bevel\"";
            break;
        case Qt::RoundJoin:
            out += " stroke-linejoin=\"round\"";
            break;
        default:
            out += " stroke-miterlimit=\"" + number(m_pen.miterLimit()) + '"';
        }
        // Qt counts dashes in pen widths and SVG in user units, so a pattern of 4, 2 with a width
        // of 3 becomes 12,6.
        if (m_pen.style() != Qt::SolidLine) {
            QByteArray dashes;
            for (const qreal dash : m_pen.dashPattern())
                dashes += (dashes.isEmpty() ? "" : ",") + number(dash * width);
            if (!dashes.isEmpty())
                out += " stroke-dasharray=\"" + dashes + '"';
        }
        return out;
    }

    QSize m_size;
    QString m_title;
    QByteArray m_out;
    // The painter's state as updateState() last saw it. QPainter reports only what changed, so
    // these must keep their values between calls.
    QTransform m_transform;
    QPen m_pen;
    QBrush m_brush;
    QFont m_font;
    double m_opacity = 1;
    // In device coordinates; no value means unclipped, which differs from an empty path, under
    // which nothing shows.
    std::optional<QPainterPath> m_clip;
    std::optional<QRectF> m_clipRect; // the clip, when it is a rectangle
    int m_clips = 0;                  // clip paths written so far
    int m_clipId = 0;                 // the id of the current clip's path, once written
    int m_groupClip = 0;              // the clip of the group open now; 0 for none
};

Drawing::Drawing(QSize size, const QString &title)
    : m_size(size), m_engine(std::make_unique<Engine>())
{
    m_engine->start(size, title);
}

// Defined here, where Engine is complete, because unique_ptr cannot delete a type that is only
// forward declared.
Drawing::~Drawing() = default;

// The drawing keeps ownership; the pointer is valid only while it lives.
QPaintEngine *Drawing::paintEngine() const
{
    return m_engine.get();
}

QByteArray Drawing::bytes() const
{
    return m_engine->bytes();
}

int Drawing::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return m_size.width();
    case PdmHeight:
        return m_size.height();
    case PdmWidthMM:
        // 25.4 millimetres to the inch: a width of 960 pixels is reported as 254 mm.
        return qRound(m_size.width() * 25.4 / kDotsPerInch);
    case PdmHeightMM:
        return qRound(m_size.height() * 25.4 / kDotsPerInch);
    case PdmNumColors:
        return 0xffffff;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return kDotsPerInch;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    default:
        return QPaintDevice::metric(metric);
    }
}

} // namespace svgdrawing
