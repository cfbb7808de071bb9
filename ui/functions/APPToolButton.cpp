/*
 * A tool button of fixed size that shows an icon above its text and carries the path it stands
 * for.
 */
#include "ui/functions/APPToolButton.h"

APPToolButton::APPToolButton(const QString& path, QWidget* parent)
    : QToolButton(parent)
    , m_strPath(path)
{
    setObjectName(QStringLiteral("APPToolButton"));
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(43, 43));
    setFixedSize(83, 68);
    setStyleSheet(QStringLiteral("color:#333333;font-size:10px;"));
}
