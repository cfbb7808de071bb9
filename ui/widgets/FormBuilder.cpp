#include "ui/widgets/FormBuilder.h"

#include "ui/widgets/ResourcePicture.h"

#include <QByteArray>
#include <QHash>
#include <QLabel>
#include <QMetaMethod>
#include <QPixmap>
#include <QPushButton>

#include <algorithm>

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
    // The named objects by name, each name's objects in their order in the list: a slot's
    // objects are then found from the underscores of its name, not by trying every object.
    QHash<QByteArray, QList<qsizetype>> byName;
    for (qsizetype k = 0; k < objects.size(); ++k) {
        const QString name = objects[k]->objectName();
        if (!name.isEmpty())
            byName[name.toLatin1()].append(k);
    }
    const QMetaObject* meta = receiver->metaObject();
    QList<qsizetype> candidates;
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod slot = meta->method(i);
        const QByteArray signature = slot.methodSignature();
        if (!signature.startsWith("on_"))
            continue;
        // Every object whose name the signature holds between "on_" and an underscore, in
        // the list's order: the first one a signal connects to takes the slot.
        candidates.clear();
        for (qsizetype at = signature.indexOf('_', 4); at >= 0; at = signature.indexOf('_', at + 1)) {
            const auto found = byName.constFind(QByteArray::fromRawData(signature.constData() + 3, at - 3));
            if (found != byName.cend())
                candidates.append(*found);
        }
        std::sort(candidates.begin(), candidates.end());
        for (const qsizetype k : std::as_const(candidates)) {
            QObject* object = objects[k];
            const qsizetype nameSize = object->objectName().toLatin1().size();
            const QByteArray signal = signature.mid(nameSize + 4);
            const QMetaObject* objectMeta = object->metaObject();
            int signalIndex = objectMeta->indexOfSignal(signal.constData());
            if (signalIndex < 0) {
                // A signal with more arguments than the slot takes: the first such one.
                const QByteArray start = signal.left(signal.size() - 1);
                for (int m = 0; m < objectMeta->methodCount() && signalIndex < 0; ++m) {
                    const QMetaMethod method = objectMeta->method(m);
                    if (method.methodType() == QMetaMethod::Signal && method.methodSignature().startsWith(start))
                        signalIndex = m;
                }
            }
            if (signalIndex >= 0 && QMetaObject::connect(object, signalIndex, receiver, i))
                break;
        }
    }
}
