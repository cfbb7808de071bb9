#include "ui/widgets/NinePatchShadow.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QList>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The tile's rectangle is at most this much wider and higher than its shadow's reach: the
// blur's edge has settled to its steady row well inside that (it does within 100 pixels).
constexpr int kTileInside = 140;

// Splits one side's length for the tile: the tile's length (the rectangle's parity kept) and
// the position of the stretched middle row or column in the tile.
struct Split {
    int tileLength;  // of the tile's rectangle
    int middle;      // in the tile's picture, from its start; -1: nothing stretched
};

Split SplitSide(int length, int marginBefore)
{
    if (length <= kTileInside)
        return {length, -1};
    const int tileLength = kTileInside + length % 2;
    return {tileLength, marginBefore + tileLength / 2};
}

// Along one side: where the tile's rectangle takes its first half from the widget (from its
// start), and where its second half (from the widget's end). The first row or column of the
// second half is the one stretched.
struct Halves {
    int first;      // length of the first half
    int secondFrom; // where the second half starts in the widget
};

Halves HalvesOf(int length, const Split& split)
{
    if (split.middle < 0)
        return {length, length};
    const int first = split.tileLength / 2;
    return {first, length - (split.tileLength - first)};
}

// The widget's and its children's picture in its corners, put together into its tile's
// rectangle: what the effect would blur, made small.
QImage SampleCorners(QWidget* shadowed, const Split& across, const Split& down, qreal dpr)
{
    const QSize size(across.tileLength, down.tileLength);
    QImage sample((QSizeF(size) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    sample.setDevicePixelRatio(dpr);
    sample.fill(Qt::transparent);
    const Halves columns = HalvesOf(shadowed->width(), across);
    const Halves rows = HalvesOf(shadowed->height(), down);
    const struct {
        int at, from, length;
    } xs[] = {{0, 0, columns.first}, {columns.first, columns.secondFrom, size.width() - columns.first}},
      ys[] = {{0, 0, rows.first}, {rows.first, rows.secondFrom, size.height() - rows.first}};
    for (const auto& y : ys) {
        for (const auto& x : xs) {
            if (x.length > 0 && y.length > 0)
                shadowed->render(&sample, QPoint(x.at, y.at), QRegion(x.from, y.from, x.length, y.length),
                                 QWidget::DrawChildren);
        }
    }
    return sample;
}

// The pixels of a sample (logical) that are not wholly opaque.
QRegion SeeThrough(const QImage& sample)
{
    const qreal dpr = sample.devicePixelRatio();
    const int width = int(std::lround(sample.width() / dpr));
    const int height = int(std::lround(sample.height() / dpr));
    auto opaque = [&](int x, int y) {
        // Every device pixel of the logical one.
        const int x0 = int(x * dpr), x1 = std::max(x0 + 1, int((x + 1) * dpr));
        const int y0 = int(y * dpr), y1 = std::max(y0 + 1, int((y + 1) * dpr));
        for (int dy = y0; dy < y1 && dy < sample.height(); ++dy) {
            const auto* line = reinterpret_cast<const QRgb*>(sample.constScanLine(dy));
            for (int dx = x0; dx < x1 && dx < sample.width(); ++dx) {
                if (qAlpha(line[dx]) != 255)
                    return false;
            }
        }
        return true;
    };
    // Runs of each row, rows in order: the bands QRegion::setRects takes.
    QList<QRect> runs;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width;) {
            if (opaque(x, y)) {
                ++x;
                continue;
            }
            int end = x + 1;
            while (end < width && !opaque(end, y))
                ++end;
            runs.append(QRect(x, y, end - x, 1));
            x = end;
        }
    }
    QRegion region;
    region.setRects(runs.constData(), int(runs.size()));
    return region;
}

// One side's pieces of the sample, each with where it lies in the widget: the first half as it
// is, the middle row or column stretched, the rest moved to the widget's end.
struct Piece {
    int from, to;        // in the sample
    int widgetFrom, widgetTo;
};

int PiecesOf(int sampleLength, int widgetLength, const Split& split, Piece out[3])
{
    if (split.middle < 0) {
        out[0] = {0, sampleLength, 0, sampleLength};
        return 1;
    }
    const int m = split.tileLength / 2;
    const int shift = widgetLength - sampleLength;
    out[0] = {0, m, 0, m};
    out[1] = {m, m + 1, m, m + shift + 1};
    out[2] = {m + 1, sampleLength, m + 1 + shift, widgetLength};
    return 3;
}

// The part [from, to) of a run of the sample that falls in a piece, in the widget: false when
// none does.
bool PieceRun(int from, int to, const Piece& piece, int* widgetFrom, int* widgetTo)
{
    const int a = std::max(from, piece.from);
    const int b = std::min(to, piece.to);
    if (a >= b)
        return false;
    // A piece one pixel long is the stretched middle: it covers its whole stretch.
    const bool stretched = piece.to - piece.from == 1;
    *widgetFrom = stretched ? piece.widgetFrom : a - piece.from + piece.widgetFrom;
    *widgetTo = stretched ? piece.widgetTo : b - piece.from + piece.widgetFrom;
    return true;
}

// A region of the sample, in the widget.
QRegion WidgetRegionOf(const QRegion& sampleRegion, const QSize& sampleSize, const QSize& widgetSize,
                       const Split& across, const Split& down)
{
    Piece columns[3];
    Piece rows[3];
    const int columnCount = PiecesOf(sampleSize.width(), widgetSize.width(), across, columns);
    const int rowCount = PiecesOf(sampleSize.height(), widgetSize.height(), down, rows);
    QRegion out;
    for (const QRect& r : sampleRegion) {
        for (int j = 0; j < rowCount; ++j) {
            int y0 = 0;
            int y1 = 0;
            if (!PieceRun(r.top(), r.bottom() + 1, rows[j], &y0, &y1))
                continue;
            for (int i = 0; i < columnCount; ++i) {
                int x0 = 0;
                int x1 = 0;
                if (PieceRun(r.left(), r.right() + 1, columns[i], &x0, &x1))
                    out += QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1));
            }
        }
    }
    return out;
}

// What the effect draws in a picture of tileSize for the item, put at rect's place.
QImage Blurred(QGraphicsItem* item, const QSize& tileSize, qreal blurRadius, const QColor& color, qreal dpr)
{
    QGraphicsScene scene(QRectF(QPointF(0, 0), QSizeF(tileSize)));
    scene.addItem(item);
    auto* effect = new QGraphicsDropShadowEffect;
    effect->setOffset(0, 0);
    effect->setColor(color);
    effect->setBlurRadius(blurRadius);
    item->setGraphicsEffect(effect);

    QImage tile((QSizeF(tileSize) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    tile.setDevicePixelRatio(dpr);
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    scene.render(&painter, QRectF(QPointF(0, 0), QSizeF(tileSize)), scene.sceneRect());
    painter.end();
    return tile;
}

// a * b / 255, rounded as the raster engine's blending rounds it.
int MultiplyByte(int a, int b)
{
    const int t = a * b;
    return (t + (t >> 8) + 0x80) >> 8;
}

// The effect draws the widget's picture over its shadow (premultiplied "source over": picture +
// shadow * (255 - alpha of the picture)); where the picture is not opaque the tile holds that
// sum. The widget paints its picture there again over the tile, so the tile must hold the
// shadow alone: the value that the picture drawn over it turns into the effect's sum.
void ShadowUnderPicture(QImage& tile, const QImage& sample, const QPoint& at)
{
    for (int y = 0; y < sample.height(); ++y) {
        const auto* picture = reinterpret_cast<const QRgb*>(sample.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(tile.scanLine(at.y() + y)) + at.x();
        for (int x = 0; x < sample.width(); ++x) {
            const int alpha = qAlpha(picture[x]);
            if (alpha == 255 || alpha == 0)
                continue;   // covered by the picture, or the tile's value is the shadow's already
            const QRgb sum = out[x];
            int channels[4];
            const int shifts[4] = {24, 16, 8, 0};
            for (int c = 0; c < 4; ++c) {
                const int source = int((picture[x] >> shifts[c]) & 0xff);
                const int wanted = int((sum >> shifts[c]) & 0xff) - source;
                int best = 0;
                for (int v = 0, error = 256; v < 256 && error != 0; ++v) {
                    const int e = std::abs(MultiplyByte(v, 255 - alpha) - wanted);
                    if (e < error) {
                        error = e;
                        best = v;
                    }
                }
                channels[c] = best;
            }
            out[x] = qRgba(channels[1], channels[2], channels[3], channels[0]);
        }
    }
}

QSize TileSize(const QSize& parentSize, const QRect& rect, const Split& across, const Split& down)
{
    const int marginRight = parentSize.width() - rect.x() - rect.width();
    const int marginBottom = parentSize.height() - rect.y() - rect.height();
    return {rect.x() + across.tileLength + marginRight, rect.y() + down.tileLength + marginBottom};
}

} // namespace

NinePatchShadow::NinePatchShadow(QWidget* shadowed, qreal blurRadius, const QColor& color, Shape shape)
    : QObject(shadowed), m_shadowed(shadowed), m_blurRadius(blurRadius), m_color(color), m_shape(shape)
{
    if (QWidget* parent = shadowed->parentWidget())
        parent->installEventFilter(this);
    // A new look of the widget (its style sheet, its palette) may change what its corners cast.
    if (m_shape == Shape::PaintedCorners)
        shadowed->installEventFilter(this);
}

QImage NinePatchShadow::MakeTile(const QSize& parentSize, const QRect& rect, qreal blurRadius,
                                 const QColor& color, qreal dpr)
{
    const Split across = SplitSide(rect.width(), rect.x());
    const Split down = SplitSide(rect.height(), rect.y());
    // The effect itself draws the tile: an opaque rectangle's shadow is that of its alpha.
    auto* item = new QGraphicsRectItem(QRectF(rect.x(), rect.y(), across.tileLength, down.tileLength));
    item->setPen(Qt::NoPen);
    item->setBrush(Qt::black);
    return Blurred(item, TileSize(parentSize, rect, across, down), blurRadius, color, dpr);
}

bool NinePatchShadow::eventFilter(QObject* watched, QEvent* event)
{
    QWidget* parent = m_shadowed->parentWidget();
    if (watched == m_shadowed) {
        if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange)
            m_tile = QImage();
    } else if (event->type() == QEvent::Paint && watched == parent && m_shadowed->isVisibleTo(parent)) {
        Prepare(parent);
        // A paint of the widget's inside alone (a child that changed) leaves the shadow be.
        if (static_cast<QPaintEvent*>(event)->region().intersects(m_shadowRegion))
            Paint(parent);
    }
    return QObject::eventFilter(watched, event);
}

void NinePatchShadow::Prepare(QWidget* parent)
{
    const QRect rect = m_shadowed->geometry();
    const QSize parentSize = parent->size();
    const qreal dpr = parent->devicePixelRatioF();
    if (!m_tile.isNull() && rect == m_tileRect && parentSize == m_tileParentSize && m_tile.devicePixelRatio() == dpr)
        return;
    QRegion seeThrough;
    if (m_shape == Shape::Rectangle) {
        m_tile = MakeTile(parentSize, rect, m_blurRadius, m_color, dpr);
    } else {
        const Split across = SplitSide(rect.width(), rect.x());
        const Split down = SplitSide(rect.height(), rect.y());
        const QImage sample = SampleCorners(m_shadowed, across, down, dpr);
        auto* item = new QGraphicsPixmapItem(QPixmap::fromImage(sample));
        item->setPos(rect.topLeft());
        m_tile = Blurred(item, TileSize(parentSize, rect, across, down), m_blurRadius, m_color, dpr);
        ShadowUnderPicture(m_tile, sample, (QPointF(rect.topLeft()) * dpr).toPoint());
        seeThrough = WidgetRegionOf(SeeThrough(sample), QSize(across.tileLength, down.tileLength), rect.size(),
                                    across, down)
                         .translated(rect.topLeft());
    }
    m_tileRect = rect;
    m_tileParentSize = parentSize;
    m_shadowRegion = QRegion(parent->rect()).subtracted(QRegion(rect).subtracted(seeThrough));
}

void NinePatchShadow::Paint(QWidget* parent)
{
    const QRect rect = m_tileRect;
    const QSize parentSize = m_tileParentSize;
    const qreal dpr = m_tile.devicePixelRatio();
    ++m_paintCount;

    // Columns and rows of the parent: the tile's start, its middle stretched, its end.
    const QSize tileSize = (QSizeF(m_tile.size()) / dpr).toSize();
    struct Band {
        int from, to;         // in the parent
        int tileFrom, tileTo; // in the tile, logical pixels
    };
    auto bands = [](int parentLength, int tileLength, int middle, Band out[3]) {
        if (middle < 0) {
            out[0] = {0, parentLength, 0, tileLength};
            return 1;
        }
        const int after = tileLength - middle - 1;
        out[0] = {0, middle, 0, middle};
        out[1] = {middle, parentLength - after, middle, middle + 1};
        out[2] = {parentLength - after, parentLength, middle + 1, tileLength};
        return 3;
    };
    Band columns[3];
    Band rows[3];
    const int columnCount =
        bands(parentSize.width(), tileSize.width(), SplitSide(rect.width(), rect.x()).middle, columns);
    const int rowCount = bands(parentSize.height(), tileSize.height(), SplitSide(rect.height(), rect.y()).middle, rows);

    QPainter painter(parent);
    painter.setClipRegion(m_shadowRegion);
    for (int r = 0; r < rowCount; ++r) {
        for (int c = 0; c < columnCount; ++c) {
            const QRect target(QPoint(columns[c].from, rows[r].from), QPoint(columns[c].to - 1, rows[r].to - 1));
            const QRectF source(columns[c].tileFrom * dpr, rows[r].tileFrom * dpr,
                                (columns[c].tileTo - columns[c].tileFrom) * dpr, (rows[r].tileTo - rows[r].tileFrom) * dpr);
            if (!target.isEmpty() && m_shadowRegion.intersects(target))
                painter.drawImage(QRectF(target), m_tile, source);
        }
    }
}
