#pragma once

#include <QCoro/QCoroTask>
#include <QImage>
#include <QUrl>

// Loads a picture from the network (or a qrc:/file: address); pictures already seen come from a
// small in-memory cache. A picture that cannot be loaded gives a null image.
QCoro::Task<QImage> loadPicture(QUrl url);
