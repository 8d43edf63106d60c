#include "packaging/IconDrawing.h"

#include <algorithm>
#include <array>

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace tarvik::packaging {

namespace {

// The picture on a grid of 32 x 32 units. The window is seen turned slightly to the right: its
// left edge is nearer and so taller than its right edge.
struct Shape {
    QColor fill;
    bool outlined;
    std::array<QPointF, 4> corners;
};

constexpr double kGrid = 32.0;
constexpr double kOutline = 1.0;  // grid units

const std::array<Shape, 3> kShapes = {{
    {QColor(128, 128, 128), false, {QPointF(5.5, 6.5), QPointF(30.5, 9.5), QPointF(30.5, 27.5), QPointF(5.5, 31.0)}},
    {QColor(255, 255, 255), true, {QPointF(2.5, 3.0), QPointF(27.5, 6.0), QPointF(27.5, 24.0), QPointF(2.5, 27.5)}},
    {QColor(0, 255, 255), true, {QPointF(2.5, 3.0), QPointF(27.5, 6.0), QPointF(27.5, 10.5), QPointF(2.5, 8.5)}},
}};

QPolygonF Polygon(const Shape& shape) { return QPolygonF(QList<QPointF>(shape.corners.begin(), shape.corners.end())); }

}  // namespace

QImage IconDrawing::Render(int size, bool antialiased) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, antialiased);
    painter.scale(size / kGrid, size / kGrid);
    // Keep the outline at least one pixel wide in the small sizes.
    const double outline = std::max(kOutline, kGrid / size);
    for (const Shape& shape : kShapes) {
        painter.setBrush(shape.fill);
        painter.setPen(shape.outlined ? QPen(Qt::black, outline, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin)
                                      : QPen(Qt::NoPen));
        painter.drawPolygon(Polygon(shape));
    }
    return image;
}

QString IconDrawing::Svg() {
    QString svg = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" viewBox=\"0 0 32 32\">\n");
    for (const Shape& shape : kShapes) {
        QString points;
        for (const QPointF& corner : shape.corners) {
            points += QStringLiteral("%1,%2 ").arg(corner.x()).arg(corner.y());
        }
        svg += QStringLiteral("  <polygon points=\"%1\" fill=\"%2\"").arg(points.trimmed(), shape.fill.name());
        if (shape.outlined) {
            svg += QStringLiteral(" stroke=\"#000000\" stroke-width=\"%1\" stroke-linejoin=\"miter\"").arg(kOutline);
        }
        svg += QStringLiteral("/>\n");
    }
    svg += QStringLiteral("</svg>\n");
    return svg;
}

}  // namespace tarvik::packaging
