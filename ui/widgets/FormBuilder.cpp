#include "ui/widgets/FormBuilder.h"

#include "ui/widgets/ResourcePicture.h"

#include <QByteArray>
#include <QLabel>
#include <QMetaMethod>
#include <QPixmap>
#include <QPushButton>

QByteArray FormBuilder::NumberedName(const char* family, int number)
{
    return QByteArray(family) + QByteArray::number(number);
}

void FormBuilder::SetPicture(QLabel* label, const char* resource)
{
    label->setPixmap(ResourcePicture::Load(QLatin1String(resource)));
}

QLabel* FormBuilder::PlaceLabel(QWidget* parent, const char* objectName, const QRect& geometry,
                                const QString& text, Qt::Alignment alignment)
{
    auto* label = Place<QLabel>(parent, objectName, geometry);
    label->setText(text);
    if (alignment)
        label->setAlignment(alignment);
    return label;
}

QPushButton* FormBuilder::PlaceButton(QWidget* parent, const char* objectName, const QRect& geometry,
                                      const QString& text)
{
    auto* button = Place<QPushButton>(parent, objectName, geometry);
    button->setText(text);
    return button;
}

void FormBuilder::ConnectSlotsByName(QObject* receiver, QObject* root)
{
    QList<QObject*> objects = root->findChildren<QObject*>();
    objects.prepend(root);
    const QMetaObject* meta = receiver->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod slot = meta->method(i);
        const QByteArray signature = slot.methodSignature();
        if (!signature.startsWith("on_"))
            continue;
        for (QObject* object : std::as_const(objects)) {
            const QByteArray name = object->objectName().toLatin1();
            if (name.isEmpty() || !signature.startsWith("on_" + name + '_'))
                continue;
            const QByteArray signal = signature.mid(name.size() + 4);
            const QMetaObject* objectMeta = object->metaObject();
            int signalIndex = objectMeta->indexOfSignal(signal.constData());
            if (signalIndex < 0) {
                // A signal with more arguments than the slot takes: the first such one.
                const QByteArray start = signal.left(signal.size() - 1);
                for (int k = 0; k < objectMeta->methodCount() && signalIndex < 0; ++k) {
                    const QMetaMethod method = objectMeta->method(k);
                    if (method.methodType() == QMetaMethod::Signal && method.methodSignature().startsWith(start))
                        signalIndex = k;
                }
            }
            if (signalIndex >= 0 && QMetaObject::connect(object, signalIndex, receiver, i))
                break;
        }
    }
}
