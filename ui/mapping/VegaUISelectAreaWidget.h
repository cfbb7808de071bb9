#pragma once

// The picture of a pen display with its virtual-control area marked in yellow, 246 x 155: the
// display page's preview (DisplayUIWidget) and the Edit Virtual Control dialog's. The device
// picture is drawn by the child "DisplayControlWidget" through its style sheet (the model's
// picture, greyed with "_disabled" while the preview is disabled); the area is the child
// "YellowWidget", coloured by the application style sheet.

#include <QRect>
#include <QString>
#include <QWidget>

class VegaUISelectAreaWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 246;
    static constexpr int kHeight = 155;

    explicit VegaUISelectAreaWidget(QWidget* parent);

    // The model's picture: ":/image/Res/<name>.png", and "<name>_disabled.png" while disabled.
    void SetPicture(QString name);
    // The yellow area's geometry, in the widget's pixels; an empty rectangle hides it.
    void SetAreaRect(QRect rect);

    QWidget* pictureWidget() const { return m_pPicture; }
    QWidget* areaWidget() const { return m_pArea; }

private:
    QWidget* m_pPicture = nullptr;
    QWidget* m_pArea = nullptr;
};
