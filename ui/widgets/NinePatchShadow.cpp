#include "ui/widgets/NinePatchShadow.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QPainter>
#include <QRegion>
#include <QWidget>

#include <algorithm>

namespace {

// The tile's rectangle is at most this much wider and higher than its shadow's reach: the
// blur's edge has settled to its steady row well inside that (it does within 100 pixels).
constexpr int kTileInside = 140;

// Splits one side's length for the tile: the tile's length (the rectangle's parity kept) and
// the position of the stretched middle row or column in the tile.
struct Split {
    int tileLength;  // of the tile's rectangle
    int middle;      // in the tile's picture, from its start
};

Split SplitSide(int length, int marginBefore)
{
    if (length <= kTileInside)
        return {length, -1};
    const int tileLength = kTileInside + length % 2;
    return {tileLength, marginBefore + tileLength / 2};
}

} // namespace

NinePatchShadow::NinePatchShadow(QWidget* shadowed, qreal blurRadius, const QColor& color)
    : QObject(shadowed), m_shadowed(shadowed), m_blurRadius(blurRadius), m_color(color)
{
    if (QWidget* parent = shadowed->parentWidget())
        parent->installEventFilter(this);
}

QImage NinePatchShadow::MakeTile(const QSize& parentSize, const QRect& rect, qreal blurRadius,
                                 const QColor& color, qreal dpr)
{
    const int marginRight = parentSize.width() - rect.x() - rect.width();
    const int marginBottom = parentSize.height() - rect.y() - rect.height();
    const Split across = SplitSide(rect.width(), rect.x());
    const Split down = SplitSide(rect.height(), rect.y());
    const QSize tileSize(rect.x() + across.tileLength + marginRight, rect.y() + down.tileLength + marginBottom);

    // The effect itself draws the tile: an opaque rectangle's shadow is that of its alpha.
    QGraphicsScene scene(QRectF(QPointF(0, 0), QSizeF(tileSize)));
    QGraphicsRectItem* item = scene.addRect(QRectF(rect.x(), rect.y(), across.tileLength, down.tileLength),
                                            Qt::NoPen, QBrush(Qt::black));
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

bool NinePatchShadow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && watched == m_shadowed->parentWidget()
        && m_shadowed->isVisibleTo(m_shadowed->parentWidget()))
        Paint(m_shadowed->parentWidget());
    return QObject::eventFilter(watched, event);
}

void NinePatchShadow::Paint(QWidget* parent)
{
    const QRect rect = m_shadowed->geometry();
    const QSize parentSize = parent->size();
    const qreal dpr = parent->devicePixelRatioF();
    if (m_tile.isNull() || rect != m_tileRect || parentSize != m_tileParentSize || m_tile.devicePixelRatio() != dpr) {
        m_tile = MakeTile(parentSize, rect, m_blurRadius, m_color, dpr);
        m_tileRect = rect;
        m_tileParentSize = parentSize;
    }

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
    painter.setClipRegion(QRegion(parent->rect()).subtracted(QRegion(rect)));
    for (int r = 0; r < rowCount; ++r) {
        for (int c = 0; c < columnCount; ++c) {
            const QRect target(QPoint(columns[c].from, rows[r].from), QPoint(columns[c].to - 1, rows[r].to - 1));
            const QRectF source(columns[c].tileFrom * dpr, rows[r].tileFrom * dpr,
                                (columns[c].tileTo - columns[c].tileFrom) * dpr, (rows[r].tileTo - rows[r].tileFrom) * dpr);
            if (!target.isEmpty() && !target.intersected(rect).contains(target))
                painter.drawImage(QRectF(target), m_tile, source);
        }
    }
}
